#include "features/CategoryStore.h"

#include "core/FS.h"

namespace tidora {

CategoryStore::CategoryStore(QObject* parent)
    : QObject(parent)
{
}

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

bool CategoryStore::isCovered(const QString& path, const QSet<QString>& cleaned)
{
    return FS::isInside(path, cleaned);
}

} // namespace tidora
