#pragma once

#include "core/HistoryEntry.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class QThreadPool;

namespace tidora {

class Trash;

/// Every recorded clean-up, newest first, kept in memory and in the history file, with how many
/// items of each entry can still be put back. Main thread; the application model owns the one store
/// for the life of the process. Writes go through one serial save queue, off the main thread, and
/// their failures are silent: the list in memory stays authoritative. Nothing removes an entry.
class HistoryStore : public QObject {
    Q_OBJECT

public:
    /// Loads `file` (empty: history.json in Tidora's data folder) and starts a count of restorable
    /// items. A file that cannot be decoded is copied aside as "<name>.broken-<seconds>.json" and the
    /// history starts empty; the file itself is replaced by the next save.
    explicit HistoryStore(const QString& file = {}, QObject* parent = nullptr);

    const QList<HistoryEntry>& entries() const { return m_entries; }
    QString url() const { return m_url; }
    /// Entry identifier → restorable items, as of the last finished count. Entries marked restored
    /// have no key.
    const QHash<QUuid, int>& restorableCounts() const { return m_restorableCounts; }
    /// Entries whose restore is running.
    const QSet<QUuid>& restoring() const { return m_restoring; }
    /// How many items the most recent restore put back under a new name.
    int lastRenamed() const { return m_lastRenamed; }

    /// Replaces the entry with the same id where it stands, or puts a new one in front; then saves
    /// and starts a recount without waiting for it.
    void upsert(const HistoryEntry& entry);
    /// Recounts in the background and replaces `restorableCounts` whole when done, unless a later
    /// count has started meanwhile (that one publishes instead).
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

    /// Blocks the calling thread until every write queued before the call is on disk.
    static void flushSaves();

    /// Restorable items of each entry, counted against the disk: an item counts when it is not
    /// marked restored and something is at its trashed path (links not followed) whose file number
    /// matches the recorded one, if one was recorded. Blocking; runs on the background pool.
    static QHash<QUuid, int> countRestorable(const QList<HistoryEntry>& entries);

Q_SIGNALS:
    void entriesChanged();
    void restorableCountsChanged();
    void restoringChanged();
    void lastRenamedChanged();

private:
    static QThreadPool* savePool();
    /// Queues a write of the whole list as it is now.
    void save();
    std::optional<qsizetype> entryIndex(const QUuid& id) const;
    void setRestorableCounts(QHash<QUuid, int> counts);
    void setRestoring(QSet<QUuid> restoring);
    void setLastRenamed(int renamed);

    QList<HistoryEntry> m_entries;
    QString m_url;
    QHash<QUuid, int> m_restorableCounts;
    QSet<QUuid> m_restoring;
    int m_lastRenamed = 0;
    /// Raised by every count started; only the newest one publishes.
    quint64 m_countSerial = 0;
    const Trash* m_trash;
};

} // namespace tidora
