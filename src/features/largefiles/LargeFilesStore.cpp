// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFilesStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/Guarded.h"
#include "features/largefiles/LargeFileScan.h"

#include <QCoroFuture>

namespace tidora {

namespace {
QList<LargeFile> pruned(const QList<LargeFile>& files, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return files;
    QList<LargeFile> kept;
    kept.reserve(files.size());
    for (const LargeFile& file : files)
        if (!CategoryStore::isCovered(file.url, paths))
            kept << file;
    return kept;
}
} // namespace

LargeFilesStore::LargeFilesStore(QObject* parent) : CategoryStore(parent), m_scanner(&LargeFilesStore::collect) {}

QList<LargeFile> LargeFilesStore::collect(qint64 min, const QList<InstalledApp>& apps)
{
    return LargeFileScan::scan(AppPaths::home(), min, apps);
}

void LargeFilesStore::setFiles(const QList<LargeFile>& files)
{
    m_files = files;
    Q_EMIT filesChanged();
}

void LargeFilesStore::toggle(const QString& path)
{
    for (LargeFile& file : m_files)
        if (file.url == path) {
            file.selected = !file.selected;
            Q_EMIT filesChanged();
            return;
        }
}

void LargeFilesStore::setThreshold(SizeThreshold threshold)
{
    if (m_threshold == threshold)
        return;
    m_threshold = threshold;
    Q_EMIT thresholdChanged(threshold);
}

QCoro::Task<> LargeFilesStore::scan(QList<InstalledApp> apps)
{
    const Guarded self(this);
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    const qint64 min = SizeThresholds::raw(m_threshold);
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, min, apps] { return scanner(min, apps); });
    const QList<LargeFile> found = co_await work;
    if (self.lost())
        co_return;
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setFiles(pruned(found, m_cleanedMeanwhile));
    m_cleanedMeanwhile.clear();
    endScan();
}

void LargeFilesStore::remove(const QSet<QString>& paths)
{
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    // Like every store that drops by path, it tells only of a real change.
    const QList<LargeFile> kept = pruned(m_files, paths);
    if (kept.size() != m_files.size())
        setFiles(kept);
}

void LargeFilesStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
