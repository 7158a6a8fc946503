// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupList.h"

#include "core/Pane.h"
#include "features/backups/BackupRow.h"
#include "ui/ListKeys.h"
#include "ui/RowTransitions.h"

#include <QBoxLayout>
#include <QDateTime>

namespace tidora {

// Keeps a card of rows in step with a list of backups, with the folder path as the key from backup
// to row. setBackups() lets go of the rows whose folder is gone, then lays out the rest again in
// the given order, reusing a row where one exists. A row's toggle is only passed on as rowToggled;
// no choice is changed here.
BackupList::BackupList(QWidget* parent) : CardContainer(8, nullptr, parent)
{
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    body()->addLayout(m_rowsLayout);
    // One stop of the Tab key; the arrows walk the rows, Space ticks one.
    ListKeys::install(this, Panes::title(Pane::backups));
}

void BackupList::setBackups(const QList<DeviceBackup>& backups, bool animate)
{
    QSet<QString> wanted;
    for (const DeviceBackup& backup : backups)
        wanted.insert(backup.url);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // The row leaves the hash while its exit plays, so a folder that comes back meanwhile gets
        // a new row.
        RowTransitions::leave(it.value());
        it = m_rows.erase(it);
    }
    // Only taken out of the layout, not deleted: addWidget() below appends, so the rows end up in
    // the order of `backups`.
    for (BackupRow* row : std::as_const(m_rows))
        m_rowsLayout->removeWidget(row);
    // One moment judges every row, so two backups of the same day never disagree.
    const QDateTime now = QDateTime::currentDateTime();
    for (const DeviceBackup& backup : backups) {
        BackupRow* row = m_rows.value(backup.url);
        const bool added = !row;
        if (added) {
            row = new BackupRow(backup, now);
            connect(row, &BackupRow::toggled, this, &BackupList::rowToggled);
            m_rows.insert(backup.url, row);
        } else {
            row->update(backup, now);
        }
        m_rowsLayout->addWidget(row);
        row->show();
        if (added && animate)
            RowTransitions::enter(row);
    }
}

QList<BackupRow*> BackupList::rows() const
{
    QList<BackupRow*> out;
    // Reads the layout because the hash keeps no order.
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto* row = qobject_cast<BackupRow*>(m_rowsLayout->itemAt(i)->widget()))
            out << row;
    return out;
}

} // namespace tidora
