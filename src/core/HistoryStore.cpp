// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Guarded.h"
#include "core/HistoryFile.h"
#include "core/HistoryLoad.h"
#include "core/HistoryRestore.h"
#include "core/Localization.h"
#include "platform/LinuxTrash.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>

namespace tidora {

/// What the main thread hands to the save queue: the newest list not yet written and the notes to
/// drop once a write has landed, a running clean-up's still held until it is gone. Shared with the
/// queue under its lock.
struct HistoryStore::SaveSlot {
    struct Note {
        QString file;
        std::shared_ptr<HistoryJournal::LiveNote> held;
    };
    QMutex lock;
    std::optional<QList<HistoryEntry>> pending;
    QList<Note> notesToDrop;
    bool scheduled = false;
    bool lastWriteLanded = false;
    /// Hears how each write ended; read on the main thread only.
    QPointer<HistoryStore> owner;
};

namespace {
std::function<void(int)>& busyCounter()
{
    static std::function<void(int)> counter;
    return counter;
}

void tellBusy(int delta)
{
    if (busyCounter())
        busyCounter()(delta);
}
} // namespace

HistoryStore::HistoryStore(const QString& file, QObject* parent) : HistoryStore(file, nullptr, parent) {}

HistoryStore::HistoryStore(const QString& file, const Trash* trash, QObject* parent)
    : QObject(parent), m_trash(trash ? trash : &LinuxTrash::instance()), m_slot(std::make_shared<SaveSlot>())
{
    const QString folder = AppPaths::dataDir(); // made on demand; a failure shows up as failed writes
    m_url = file.isEmpty() ? QDir(folder).filePath(QStringLiteral("history.json")) : file;
    m_slot->owner = this;
    load();
}

QCoro::Task<> HistoryStore::load()
{
    const Guarded self(this);
    // The index of a long history comes from the pool too: the main thread only takes both over.
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<HistoryLoad::Result> reading =
        Background::run([url = m_url, trash = m_trash] { return HistoryLoad::run(url, *trash); });
    HistoryLoad::Result result = co_await reading;
    if (self.lost())
        co_return;

    // Clean-ups recorded while the file was read stay in front of what it held.
    const bool recordedMeanwhile = !m_entries.isEmpty();
    if (!recordedMeanwhile) {
        m_entries = std::move(result.entries);
        m_positions = std::move(result.positions);
    } else {
        QSet<QUuid> meanwhile;
        for (const HistoryEntry& e : std::as_const(m_entries))
            meanwhile.insert(e.id);
        m_entries.reserve(m_entries.size() + result.entries.size());
        // Read through, not taken: the list is still shared with the finished future.
        for (const HistoryEntry& e : std::as_const(result.entries))
            if (!meanwhile.contains(e.id))
                m_entries << e;
        reindex();
    }
    m_loaded = true;
    m_writable = result.writable;
    setProblem(result.problem);
    Q_EMIT entriesChanged();
    Q_EMIT loaded();

    if (m_writable && !result.settledNotes.isEmpty()) {
        QMutexLocker lock(&m_slot->lock);
        for (const QString& note : std::as_const(result.settledNotes))
            m_slot->notesToDrop << SaveSlot::Note{note, nullptr};
    }
    // Notes of crashed clean-ups go once the file holds what they said.
    if (result.changed || recordedMeanwhile || !result.settledNotes.isEmpty())
        save();
    refreshRestorable();
}

void HistoryStore::upsert(const HistoryEntry& entry, Durability durability)
{
    if (const auto i = entryIndex(entry.id)) {
        m_entries[*i] = entry;
    } else {
        m_positions.insert(entry.id, m_entries.size());
        m_entries.prepend(entry);
    }
    Q_EMIT entriesChanged();
    // A journaled run's note already brings its items back after a crash; the whole file is written
    // once when the run closes its note, not after every chunk.
    if (durability == Durability::save)
        save();
    refreshRestorable(entry.id);
}

QCoro::Task<void> HistoryStore::refreshRestorable()
{
    const Guarded self(this);
    const quint64 serial = ++m_countSerial;
    m_latestFullCount = serial;
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<QHash<QUuid, int>> counting = Background::run([snapshot = m_entries] { return countRestorable(snapshot); });
    QHash<QUuid, int> counts = co_await counting;
    // Counts finish in any order; one taken from an older list must not replace a newer one.
    if (self.lost() || serial != self->m_latestFullCount)
        co_return;
    for (auto it = self->m_latestEntryCount.cbegin(); it != self->m_latestEntryCount.cend(); ++it) {
        if (it.value() <= serial)
            continue;
        if (const auto kept = self->m_restorableCounts.constFind(it.key()); kept != self->m_restorableCounts.cend())
            counts.insert(it.key(), *kept);
        else
            counts.remove(it.key());
    }
    self->setRestorableCounts(std::move(counts));
}

QCoro::Task<void> HistoryStore::refreshRestorable(QUuid id)
{
    const auto i = entryIndex(id);
    if (!i)
        co_return;
    const Guarded self(this);
    const quint64 serial = ++m_countSerial;
    m_latestEntryCount.insert(id, serial);
    QFuture<QHash<QUuid, int>> counting =
        Background::run([entry = m_entries.at(*i)] { return countRestorable({entry}); });
    const QHash<QUuid, int> counts = co_await counting;
    if (self.lost() || self->m_latestEntryCount.value(id) != serial || self->m_latestFullCount > serial)
        co_return;
    // Changed in place: a copy of every entry's count per chunk would grow with the history.
    const auto counted = counts.constFind(id);
    const auto known = self->m_restorableCounts.constFind(id);
    if (counted == counts.cend()) {
        if (known == self->m_restorableCounts.cend())
            co_return;
        self->m_restorableCounts.remove(id);
    } else {
        if (known != self->m_restorableCounts.cend() && *known == *counted)
            co_return;
        self->m_restorableCounts.insert(id, *counted);
    }
    Q_EMIT self->restorableCountsChanged();
}

int HistoryStore::restorableCount(const HistoryEntry& entry) const
{
    if (entry.restored)
        return 0;
    return m_restorableCounts.value(entry.id, 0);
}

QHash<QUuid, int> HistoryStore::countRestorable(const QList<HistoryEntry>& entries)
{
    QHash<QUuid, int> counts;
    for (const HistoryEntry& e : entries) {
        if (e.restored)
            continue;
        int n = 0;
        for (const TrashedFile& f : e.files) {
            if (f.restored == true)
                continue;
            const auto number = FS::fileNumber(f.trashed);
            if (number && (!f.fileID || *f.fileID == *number))
                ++n;
        }
        counts.insert(e.id, n);
    }
    return counts;
}

QCoro::Task<int> HistoryStore::restore(QUuid id)
{
    const auto found = entryIndex(id);
    if (!found || m_restoring.contains(id))
        co_return 0;
    QSet<QUuid> restoring = m_restoring;
    restoring.insert(id);
    setRestoring(std::move(restoring));
    tellBusy(+1);

    const Guarded self(this);
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<HistoryRestore::Result> work =
        Background::run([files = m_entries.at(*found).files, home = AppPaths::home(), trash = m_trash] {
            return HistoryRestore::run(files, home, *trash);
        });
    const HistoryRestore::Result result = co_await work;
    if (self.lost()) {
        tellBusy(-1);
        co_return result.failed;
    }

    setLastRenamed(result.renamed);
    // Chunks of a running clean-up may have moved the entry or added files meanwhile.
    if (const auto i = entryIndex(id)) {
        HistoryEntry& entry = m_entries[*i];
        for (qsizetype j = 0; j < result.back.size() && j < entry.files.size(); ++j)
            if (result.back.at(j))
                entry.files[j].restored = true;
        // Files a chunk added after the pass began were not tried: the entry must stay restorable.
        entry.restored = result.failed == 0 && std::all_of(entry.files.begin(), entry.files.end(),
                                                           [](const TrashedFile& f) { return f.restored == true; });
        Q_EMIT entriesChanged();
        refreshRestorable(id);
        save();
    }
    restoring = m_restoring;
    restoring.remove(id);
    setRestoring(std::move(restoring));
    tellBusy(-1);
    co_return result.failed;
}

void HistoryStore::setBusyCounter(std::function<void(int delta)> counter)
{
    busyCounter() = std::move(counter);
}

QString HistoryStore::journalFolder() const
{
    return HistoryJournal::folderFor(m_url);
}

QCoro::Task<bool> HistoryStore::note(HistoryEntry header, QList<HistoryJournal::Intent> intents)
{
    struct Noted {
        std::shared_ptr<HistoryJournal::LiveNote> held;
        bool written = false;
    };
    const Guarded self(this);
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<Noted> noting =
        Background::run([held = m_liveNotes.value(header.id), folder = journalFolder(), header, intents]() mutable {
            if (!held)
                held = HistoryJournal::LiveNote::open(folder, header);
            const bool written = held && held->add(intents);
            return Noted{std::move(held), written};
        });
    Noted noted = co_await noting;
    // A store gone lets its notes go; the next start reads them as a crashed run's.
    if (self.lost())
        co_return false;
    // Kept even when this chunk's lines failed: the note still holds the earlier ones.
    if (noted.held)
        m_liveNotes.insert(header.id, std::move(noted.held));
    co_return noted.written;
}

void HistoryStore::closeJournal(const QUuid& id)
{
    const QString folder = journalFolder();
    std::shared_ptr<HistoryJournal::LiveNote> held = m_liveNotes.take(id);
    if (!entryIndex(id)) {
        // The run recorded nothing, so its note protects nothing. Let go once it is gone.
        savePool()->start([folder, id, held]() mutable {
            HistoryJournal::close(folder, id);
            held.reset();
        });
        return;
    }
    {
        QMutexLocker lock(&m_slot->lock);
        m_slot->notesToDrop << SaveSlot::Note{HistoryJournal::fileFor(folder, id), std::move(held)};
    }
    // The run's chunks may not have been written yet; the note goes only with a write that has them.
    if (m_loaded && m_writable)
        save();
    else
        scheduleWrite();
}

QThreadPool* HistoryStore::savePool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("tidora.history.save"));
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return pool;
}

void HistoryStore::save()
{
    // Before the file is read a write would replace it; what was recorded meanwhile is saved after.
    if (!m_loaded)
        return;
    // A file that could be neither read nor set aside is never replaced: it may hold everything.
    if (!m_writable)
        return;
    {
        QMutexLocker lock(&m_slot->lock);
        m_slot->pending = m_entries;
    }
    scheduleWrite();
}

void HistoryStore::scheduleWrite()
{
    {
        QMutexLocker lock(&m_slot->lock);
        if (m_slot->scheduled)
            return; // the queued write will take the newest list and notes when it starts
        m_slot->scheduled = true;
    }
    savePool()->start([slot = m_slot, url = m_url] { write(slot, url); });
}

void HistoryStore::write(const std::shared_ptr<SaveSlot>& slot, const QString& url)
{
    std::optional<QList<HistoryEntry>> entries;
    QList<SaveSlot::Note> notes;
    {
        QMutexLocker lock(&slot->lock);
        entries = std::move(slot->pending);
        slot->pending.reset();
        notes = std::move(slot->notesToDrop);
        slot->notesToDrop.clear();
        slot->scheduled = false;
    }
    // A failed write is not tried again: the next save writes the complete list anyway. The user
    // hears of it, since until then undo lasts only as long as this process.
    bool landed = false;
    if (entries) {
        landed = HistoryFile::writeAtomically(url, *entries);
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [owner = slot->owner, landed] {
                    if (owner)
                        owner->setSaveFailed(!landed);
                },
                Qt::QueuedConnection);
    }
    QMutexLocker lock(&slot->lock);
    if (entries)
        slot->lastWriteLanded = landed;
    if (!slot->lastWriteLanded) {
        slot->notesToDrop = notes + slot->notesToDrop;
        return;
    }
    lock.unlock();
    // Removed before a running clean-up's hold goes with the list: never a moment when a reader could
    // take it for a crashed run's.
    for (const SaveSlot::Note& note : std::as_const(notes))
        QFile::remove(note.file);
}

void HistoryStore::flushSaves()
{
    // Not a QFuture: waiting on one may run the queued task right here, ahead of earlier writes.
    QSemaphore done;
    savePool()->start([&done] { done.release(); });
    done.acquire();
}

std::optional<qsizetype> HistoryStore::entryIndex(const QUuid& id) const
{
    const auto it = m_positions.constFind(id);
    if (it == m_positions.cend())
        return std::nullopt;
    return m_entries.size() - 1 - *it;
}

void HistoryStore::reindex()
{
    m_positions = positionsOf(m_entries);
}

QHash<QUuid, qsizetype> HistoryStore::positionsOf(const QList<HistoryEntry>& entries)
{
    QHash<QUuid, qsizetype> positions;
    positions.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        positions.insert(entries.at(i).id, entries.size() - 1 - i);
    return positions;
}

void HistoryStore::setRestorableCounts(QHash<QUuid, int> counts)
{
    if (counts == m_restorableCounts)
        return;
    m_restorableCounts = std::move(counts);
    Q_EMIT restorableCountsChanged();
}

void HistoryStore::setRestoring(QSet<QUuid> restoring)
{
    if (restoring == m_restoring)
        return;
    m_restoring = std::move(restoring);
    Q_EMIT restoringChanged();
}

void HistoryStore::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT problemChanged();
}

void HistoryStore::setSaveFailed(bool failed)
{
    if (!failed && !m_saveFailed)
        return;
    m_saveFailed = failed;
    const QString words =
        failed ? L("정리 기록을 저장하지 못했어요. 앱을 다시 열면 방금 정리한 항목을 되돌리지 못할 수도 있어요.")
               : QString();
    // Told again with the same words: the clean-up whose save failed now is owed its warning too.
    if (failed && words == m_problem)
        Q_EMIT problemChanged();
    else
        setProblem(words);
}

void HistoryStore::setLastRenamed(int renamed)
{
    if (renamed == m_lastRenamed)
        return;
    m_lastRenamed = renamed;
    Q_EMIT lastRenamedChanged();
}

} // namespace tidora
