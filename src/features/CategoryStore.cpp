#include "features/CategoryStore.h"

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
    if (cleaned.isEmpty())
        return false;
    if (cleaned.contains(path))
        return true;
    QString p = path;
    for (;;) {
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        // "/a" shortens to "/", which is one character and therefore never looked up.
        p.truncate(slash == 0 ? 1 : slash);
        if (p.size() < 2)
            return false;
        if (cleaned.contains(p))
            return true;
    }
}

} // namespace tidora
