#include "core/HistoryStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/HistoryFile.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>
#include <sys/stat.h>

namespace tidora {

namespace {
// File number of the item itself at `path` (a final link is not followed).
std::optional<quint64> fileNumberNoFollow(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return quint64(st.st_ino);
}
} // namespace

HistoryStore::HistoryStore(const QString& file, QObject* parent) : QObject(parent)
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
    const quint64 generation = ++m_countGeneration;
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<QHash<QUuid, int>> counting = Background::run([snapshot = m_entries] { return countRestorable(snapshot); });
    QHash<QUuid, int> counts = co_await counting;
    if (self && self->m_countGeneration == generation)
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
            const auto number = fileNumberNoFollow(f.trashed);
            if (number && (!f.fileID || *f.fileID == *number))
                ++n;
        }
        counts.insert(e.id, n);
    }
    return counts;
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
