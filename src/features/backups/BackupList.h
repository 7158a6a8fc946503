// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backups/DeviceBackup.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>

class QVBoxLayout;

namespace tidora {

class BackupRow;

/// The card of the backups: one row per backup in the order given, 2 points apart. Keeps a row per
/// folder across refreshes, so new backups come in from the top and removed ones slide out. Main
/// thread.
class BackupList : public CardContainer {
    Q_OBJECT

public:
    explicit BackupList(QWidget* parent = nullptr);

    /// Shows `backups` in this order; new rows play their entrance when `animate` is set.
    void setBackups(const QList<DeviceBackup>& backups, bool animate);
    /// The rows in display order.
    QList<BackupRow*> rows() const;

Q_SIGNALS:
    void rowToggled(const QString& path);

private:
    QVBoxLayout* m_rowsLayout;
    QHash<QString, BackupRow*> m_rows;
};

} // namespace tidora
