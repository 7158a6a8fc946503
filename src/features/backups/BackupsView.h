// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backups/DeviceBackup.h"
#include "ui/PanePage.h"

#include <QList>

namespace tidora {

class AppModel;
class BackupList;
class GlassButton;
class RefreshLabel;

/// The iPhone and iPad backups pane: the backups the store found, largest first, marked when they
/// are six months old or more, which the user ticks one by one (nothing is chosen for them) and
/// moves to the Trash in one clean request. Holds no state of its own: the choice lives in the
/// store's items. Scans when shown and the store has not scanned and from its rescan
/// button (a restore rescans the store wherever the pane is). Main thread; reads the disk only through the store.
class BackupsView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit BackupsView(AppModel& model, QWidget* parent = nullptr);

    /// Hands the model the clean request for `chosen` (in this order); its completion prunes the
    /// store.
    void request(const QList<DeviceBackup>& chosen);

    GlassButton* rescanButton() const { return m_rescan; }
    RefreshLabel* rescanLabel() const { return m_rescanLabel; }
    BackupList* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startScan();

    AppModel& m_model;
    RefreshLabel* m_rescanLabel;
    GlassButton* m_rescan;
    BackupList* m_list;
    /// Rows that come after the list was first shown slide in; the first ones rise with the card.
    bool m_listShown = false;
};

} // namespace tidora
