// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"
#include "core/HistoryJournal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace tidora {

class Trash;

/// Every recorded clean-up, newest first, kept in memory and in the history file, with how many
/// items of each entry can still be put back. Main thread; the application model owns the one store
/// for the life of the process. The file is read off the main thread at construction; writes go
/// through one serial save queue, and a burst of them while one is under way becomes a single write
/// of the newest list. Nothing removes an entry.
class HistoryStore : public QObject {
    Q_OBJECT

public:
    /// Starts reading `file` (empty: history.json in Tidora's data folder) in the background; see
    /// HistoryLoad for what happens to a file that cannot be read or decoded. Entries upserted before
    /// the file is read are kept in front of what it holds; nothing is written before then.
    explicit HistoryStore(const QString& file = {}, QObject* parent = nullptr);
    /// The same with another Trash (for recovering crashed clean-ups and for restores); it must
    /// outlive the store.
    HistoryStore(const QString& file, const Trash* trash, QObject* parent = nullptr);

    const QList<HistoryEntry>& entries() const { return m_entries; }
    QString url() const { return m_url; }
    /// True once the file has been read (or found missing).
    bool isLoaded() const { return m_loaded; }
    /// Words for the user when the history file could not be used as it was (set aside, or not
    /// written to protect it) or the last save of it failed; empty when all is well. Every failed
    /// save tells problemChanged, the second in a row too though the words stay the same, so each is
    /// said; the next save that lands clears it.
    const QString& problem() const { return m_problem; }
    /// Entry identifier → restorable items, as of the last finished count. Entries marked restored
    /// have no key.
    const QHash<QUuid, int>& restorableCounts() const { return m_restorableCounts; }
    /// Entries whose restore is running.
    const QSet<QUuid>& restoring() const { return m_restoring; }
    /// How many items the most recent restore put back under a new name.
    int lastRenamed() const { return m_lastRenamed; }

    /// How soon an upsert reaches the file.
    enum class Durability {
        /// Queued for writing at once.
        save,
        /// Covered by the run's note (HistoryJournal) until closeJournal, which queues the write; only
        /// for a run whose note holds every item of the entry.
        journaled,
    };

    /// Replaces the entry with the same id where it stands, or puts a new one in front; then saves
    /// (see Durability) and recounts that entry without waiting for it. Costs the same however long
    /// the history is.
    void upsert(const HistoryEntry& entry, Durability durability = Durability::save);
    /// Recounts every entry in the background and publishes the result, unless a later count has
    /// started meanwhile (that one publishes instead).
    QCoro::Task<void> refreshRestorable();
    /// 0 for an entry marked restored; otherwise its last counted value, 0 when not counted yet.
    int restorableCount(const HistoryEntry& entry) const;

    /// Puts the items of entry `id` back where they came from and returns how many could not be.
    /// Marks what came back, saves and recounts. An unknown entry, or one whose restore is already
    /// running, gives 0 and changes nothing. The busy counter is raised while it runs.
    QCoro::Task<int> restore(QUuid id);
    /// Told +1 when a restore starts and -1 when it ends, so quitting can wait for it. Main thread;
    /// the application model installs it. Empty by default.
    static void setBusyCounter(std::function<void(int delta)> counter);
    /// The Trash items go back through; the real one unless a test hands in another, which must
    /// outlive the store.
    void setTrash(const Trash* trash) { m_trash = trash; }

    /// Where clean-ups note what they are about to move (HistoryJournal).
    QString journalFolder() const;
    /// Adds `intents` to the note of the running clean-up `header`, and syncs it, before they move.
    /// The store holds the note (HistoryJournal::LiveNote) from the run's first chunk until
    /// closeJournal has seen it removed, so no read of the history, here or in another process,
    /// takes it for a crashed run's. False when it could not be written.
    QCoro::Task<bool> note(HistoryEntry header, QList<HistoryJournal::Intent> intents);
    /// The run `id` has ended: queues a write of the history, and its note goes once the file holds
    /// everything it recorded.
    void closeJournal(const QUuid& id);

    /// Blocks the calling thread until every write queued before the call is on disk.
    static void flushSaves();

    /// Restorable items of each entry, counted against the disk: an item counts when it is not
    /// marked restored and something is at its trashed path (links not followed) whose file number
    /// matches the recorded one, if one was recorded. Blocking; runs on the background pool.
    static QHash<QUuid, int> countRestorable(const QList<HistoryEntry>& entries);

Q_SIGNALS:
    void loaded();
    /// The problem changed, or a save failed again.
    void problemChanged();
    void entriesChanged();
    void restorableCountsChanged();
    void restoringChanged();
    void lastRenamedChanged();

private:
    struct SaveSlot;

    static QThreadPool* savePool();
    QCoro::Task<> load();
    /// Queues a write of the whole list as it is now; nothing before the file is read or when it
    /// must not be replaced.
    void save();
    /// Runs on the save queue: writes the newest list handed over, then drops notes it covers.
    static void write(const std::shared_ptr<SaveSlot>& slot, const QString& url);
    void scheduleWrite();
    /// Recounts one entry in the background and publishes it.
    QCoro::Task<void> refreshRestorable(QUuid id);
    std::optional<qsizetype> entryIndex(const QUuid& id) const;
    /// Rebuilds m_positions after the list was replaced.
    void reindex();
    /// Entry identifier → place counted from the oldest entry. Any thread.
    static QHash<QUuid, qsizetype> positionsOf(const QList<HistoryEntry>& entries);
    void setRestorableCounts(QHash<QUuid, int> counts);
    void setRestoring(QSet<QUuid> restoring);
    void setLastRenamed(int renamed);
    void setProblem(const QString& problem);
    /// Told on the main thread how each write ended.
    void setSaveFailed(bool failed);

    QList<HistoryEntry> m_entries;
    /// Entry identifier → place counted from the oldest entry, which stays put as entries are put in
    /// front, so finding an entry does not walk the list.
    QHash<QUuid, qsizetype> m_positions;
    QString m_url;
    bool m_loaded = false;
    bool m_writable = true;
    QString m_problem;
    bool m_saveFailed = false;
    QHash<QUuid, int> m_restorableCounts;
    QSet<QUuid> m_restoring;
    int m_lastRenamed = 0;
    /// Every count started takes the next number. A whole count publishes only when no whole count
    /// started after it, and never over an entry counted on its own since it started.
    quint64 m_countSerial = 0;
    quint64 m_latestFullCount = 0;
    QHash<QUuid, quint64> m_latestEntryCount;
    /// Notes of the runs under way, held until closeJournal hands them to the save queue.
    QHash<QUuid, std::shared_ptr<HistoryJournal::LiveNote>> m_liveNotes;
    const Trash* m_trash;
    std::shared_ptr<SaveSlot> m_slot;
};

} // namespace tidora
