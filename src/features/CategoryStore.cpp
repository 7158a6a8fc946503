// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/CategoryStore.h"

#include "core/FS.h"
#include "core/Guarded.h"

#include <QCoroSignal>

namespace tidora {

// Keeps two flags and a scan number; beginScan raises the scanning flag, endScan lowers it, and
// its change signal wakes scans suspended in untilPublished.
CategoryStore::CategoryStore(QObject* parent) : QObject(parent) {}

void CategoryStore::setIsScanning(bool scanning)
{
    if (m_isScanning == scanning)
        return;
    m_isScanning = scanning;
    Q_EMIT isScanningChanged(scanning);
}

void CategoryStore::setScanned(bool scanned)
{
    if (m_scanned == scanned)
        return;
    m_scanned = scanned;
    Q_EMIT scannedChanged(scanned);
}

quint64 CategoryStore::beginScan()
{
    setIsScanning(true);
    return ++m_generation;
}

void CategoryStore::endScan()
{
    // Comes first so that a scan woken by the lowered flag already finds scanned true.
    setScanned(true);
    setIsScanning(false);
}

QCoro::Task<> CategoryStore::untilPublished()
{
    const Guarded self(this);
    // The signal also fires on a rise, so the flag is tested again; lost() first guards the member
    // call.
    while (!self.lost() && isScanning()) {
        // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
        auto changed = qCoro(this, &CategoryStore::isScanningChanged);
        co_await changed;
    }
}

bool CategoryStore::isCovered(const QString& path, const QSet<QString>& cleaned)
{
    return FS::isInside(path, cleaned);
}

} // namespace tidora
