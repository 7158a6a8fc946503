// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backups/DeviceBackup.h"
#include "ui/ChoosableRow.h"

#include <QDateTime>

class QLabel;

namespace tidora {

class ElidedLabel;
class Pill;
class SymbolView;

/// One device backup: selection box, device symbol, the name with the old-backup mark, the kind,
/// version and date of the last backup below, and the size. Shows a backup; the store holds the
/// choice. Main thread.
class BackupRow : public ChoosableRow {
    Q_OBJECT

public:
    static constexpr int kSize = 96; ///< width of the size column

    /// Shows `backup`, judged old or not at `now`.
    BackupRow(const DeviceBackup& backup, const QDateTime& now, QWidget* parent = nullptr);

    /// Shows `backup` (same folder), judged old or not at `now`.
    void update(const DeviceBackup& backup, const QDateTime& now);
    const DeviceBackup& backup() const { return m_backup; }

    SymbolView* symbolView() const { return m_symbol; }
    ElidedLabel* nameLabel() const { return m_name; }
    Pill* stalePill() const { return m_stale; }
    ElidedLabel* detailsLabel() const { return m_details; }
    QLabel* sizeLabel() const { return m_size; }

private:
    DeviceBackup m_backup;
    SymbolView* m_symbol;
    ElidedLabel* m_name;
    Pill* m_stale;
    ElidedLabel* m_details;
    QLabel* m_size;
};

} // namespace tidora
