#include "features/backups/BackupStore.h"

namespace tidora {

BackupStore::BackupStore(QObject* parent)
    : CategoryStore(parent)
{
}

void BackupStore::setItems(const QList<DeviceBackup>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void BackupStore::remove(const QSet<QString>& paths)
{
    QList<DeviceBackup> kept;
    for (const DeviceBackup& backup : m_items)
        if (!isCovered(backup.url, paths))
            kept << backup;
    setItems(kept);
}

} // namespace tidora
