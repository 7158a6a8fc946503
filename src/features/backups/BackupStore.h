#pragma once

#include "features/CategoryStore.h"
#include "features/backups/DeviceBackup.h"

#include <QList>

namespace tidora {

/// The device backups found, for the backups pane, the sidebar and the review. Main thread.
class BackupStore : public CategoryStore {
    Q_OBJECT

public:
    explicit BackupStore(QObject* parent = nullptr);

    const QList<DeviceBackup>& items() const { return m_items; }
    void setItems(const QList<DeviceBackup>& items);

    /// Drops every backup whose folder, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<DeviceBackup> m_items;
};

} // namespace tidora
