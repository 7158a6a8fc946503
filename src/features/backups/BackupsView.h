#pragma once

#include "features/backups/DeviceBackup.h"
#include "ui/PanePage.h"

#include <QList>

namespace tidora {

class ActionBar;
class AppModel;
class BackupList;
class CleanButton;
class EmptyStateView;
class GlassButton;
class PageHeader;
class RefreshLabel;
class ScanningView;

/// The iPhone and iPad backups pane: the backups the store found, largest first, marked when they
/// are six months old or more, which the user ticks one by one (nothing is chosen for them) and
/// moves to the Trash in one clean request. Holds no state of its own: the choice lives in the
/// store's items. Scans when shown and the store has not scanned, after every restore and from its
/// rescan button. Main thread; reads the disk only through the store.
class BackupsView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit BackupsView(AppModel& model, QWidget* parent = nullptr);

    /// Hands the model the clean request for `chosen` (in this order); its completion prunes the
    /// store.
    void request(const QList<DeviceBackup>& chosen);

    PageHeader* header() const { return m_header; }
    GlassButton* rescanButton() const { return m_rescan; }
    RefreshLabel* rescanLabel() const { return m_rescanLabel; }
    ScanningView* scanningView() const { return m_scanning; }
    EmptyStateView* emptyView() const { return m_empty; }
    BackupList* list() const { return m_list; }
    ActionBar* actionBar() const { return m_bar; }
    CleanButton* cleanButton() const { return m_clean; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startScan();

    AppModel& m_model;
    PageHeader* m_header;
    RefreshLabel* m_rescanLabel;
    GlassButton* m_rescan;
    ScanningView* m_scanning;
    EmptyStateView* m_empty;
    BackupList* m_list;
    ActionBar* m_bar;
    CleanButton* m_clean;
    /// Rows that come after the list was first shown slide in; the first ones rise with the card.
    bool m_listShown = false;
};

} // namespace tidora
