#include "core/HistoryStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/HistoryFile.h"
#include "core/HistoryRestore.h"
#include "platform/LinuxTrash.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>

namespace tidora {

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

HistoryStore::HistoryStore(const QString& file, QObject* parent)
    : QObject(parent)
    , m_trash(&LinuxTrash::instance())
{
    const QString folder = AppPaths::dataDir(); // made on demand; a failure shows up as failed writes
    m_url = file.isEmpty() ? QDir(folder).filePath(QStringLiteral("history.json")) : file;

    QFile in(m_url);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray data = in.readAll();
        const bool readWhole = in.error() == QFileDevice::NoError;
        in.close();
        if (auto decoded = readWhole ? HistoryFile::decode(data) : std::nullopt) {
            m_entries = std::move(*decoded);
        } else if (readWhole) {
            // Keep the user's old data for inspection; never overwrite an earlier copy.
            QFile::copy(m_url, HistoryFile::brokenCopyPath(m_url, QDateTime::currentMSecsSinceEpoch() / 1000));
        }
    }
    refreshRestorable();
}

void HistoryStore::upsert(const HistoryEntry& entry)
{
    if (const auto i = entryIndex(entry.id))
        m_entries[*i] = entry;
    else
        m_entries.prepend(entry);
    Q_EMIT entriesChanged();
    save();
    refreshRestorable();
}

QCoro::Task<void> HistoryStore::refreshRestorable()
{
    QPointer<HistoryStore> self(this);
    const quint64 serial = ++m_countSerial;
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<QHash<QUuid, int>> counting = Background::run([snapshot = m_entries] { return countRestorable(snapshot); });
    QHash<QUuid, int> counts = co_await counting;
    // Counts finish in any order; one taken from an older list must not replace a newer one.
    if (self && serial == self->m_countSerial)
        self->setRestorableCounts(std::move(counts));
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

    QPointer<HistoryStore> self(this);
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<HistoryRestore::Result> work =
        Background::run([files = m_entries.at(*found).files, home = AppPaths::home(), trash = m_trash] {
            return HistoryRestore::run(files, home, *trash);
        });
    const HistoryRestore::Result result = co_await work;
    if (!self) {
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
        refreshRestorable();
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
    savePool()->start(
        [entries = m_entries, url = m_url] { HistoryFile::writeAtomically(url, HistoryFile::encode(entries)); });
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
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).id == id)
            return i;
    return std::nullopt;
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

void HistoryStore::setLastRenamed(int renamed)
{
    if (renamed == m_lastRenamed)
        return;
    m_lastRenamed = renamed;
    Q_EMIT lastRenamedChanged();
}

} // namespace tidora
