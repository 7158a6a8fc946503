// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupStore.h"

#include "core/Background.h"
#include "core/Guarded.h"

#include <QCoroFuture>

namespace tidora {

namespace {
// Holds the list of backups and keeps background scans and cleanings from undoing each other.
// scan() collects off the main thread and publishes through setItems(); paths handed to remove()
// while a scan is out are remembered and pruned from its result too.
QList<DeviceBackup> pruned(const QList<DeviceBackup>& items, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return items;
    QList<DeviceBackup> kept;
    kept.reserve(items.size());
    for (const DeviceBackup& backup : items)
        if (!CategoryStore::isCovered(backup.url, paths))
            kept << backup;
    return kept;
}
} // namespace

BackupStore::BackupStore(QObject* parent)
    : CategoryStore(parent), m_scanner([](ScanSizes* sizes) { return collect(defaultRoot(), sizes); })
{
}

void BackupStore::setItems(const QList<DeviceBackup>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void BackupStore::toggle(const QString& path)
{
    for (DeviceBackup& backup : m_items)
        if (backup.url == path) {
            backup.selected = !backup.selected;
            Q_EMIT itemsChanged();
            return;
        }
}

QCoro::Task<> BackupStore::scan(std::shared_ptr<ScanSizes> sizes)
{
    const Guarded self(this);
    // A scan that joins one already running keeps the paths recorded so far.
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, sizes] { return scanner(sizes.get()); });
    const QList<DeviceBackup> found = co_await work;
    if (self.lost())
        co_return;
    // If a second scan starts while the first is out, the first drops its own result here and ends
    // only after untilPublished() does.
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    // Set before endScan(), so whoever reacts to the end of the scan already finds the new items.
    setItems(pruned(found, m_cleanedMeanwhile));
    m_cleanedMeanwhile.clear();
    endScan();
}

void BackupStore::remove(const QSet<QString>& paths)
{
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    setItems(pruned(m_items, paths));
}

void BackupStore::setScanner(Scanner scanner)
{
    m_scanner = [scanner = std::move(scanner)](ScanSizes*) { return scanner(); };
}

} // namespace tidora
