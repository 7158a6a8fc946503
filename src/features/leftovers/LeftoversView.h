#pragma once

#include "core/Guarded.h"
#include "features/leftovers/Orphan.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QSet>

namespace tidora {

class ActionBar;
class AppModel;
class CleanButton;
class EmptyStateView;
class OrphanCard;
class ScanningView;

/// The leftovers tab of the applications pane: the files the removed applications left (chosen for
/// the user, each orphan's list of files can be opened), their data in a card of its own (never
/// chosen for the user), and the bar whose button hands the choice to the model as one clean request.
/// The choice lives in the store's items; the view keeps only which rows are open. Scans when shown
/// and the store has not scanned, and after every restore. No header of its own: the hub shows it
/// below its own. Main thread; reads the disk only through the stores.
class LeftoversView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit LeftoversView(AppModel& model, QWidget* parent = nullptr);

    /// The installed applications (scanned if they were not), then the orphans of the others.
    /// Returns once the orphan store has published; the view may be gone by then.
    static QCoro::Task<> rescan(Guarded<AppModel> model);
    /// Hands the model the clean request for `chosen` (in this order); its completion prunes the store.
    void request(const QList<Orphan>& chosen);
    /// Opens or closes the list of files of the orphan with this identifier.
    void toggleExpanded(const QString& bundleID);
    const QSet<QString>& expanded() const { return m_expanded; }

    ScanningView* scanningView() const { return m_scanning; }
    EmptyStateView* emptyView() const { return m_empty; }
    OrphanCard* filesCard() const { return m_files; }
    OrphanCard* dataCard() const { return m_data; }
    ActionBar* actionBar() const { return m_bar; }
    CleanButton* cleanButton() const { return m_clean; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startRescan();

    AppModel& m_model;
    ScanningView* m_scanning;
    EmptyStateView* m_empty;
    OrphanCard* m_files;
    OrphanCard* m_data;
    ActionBar* m_bar;
    CleanButton* m_clean;
    QSet<QString> m_expanded;
    /// Rows that come after the list was first shown slide in; the first ones rise with their card.
    bool m_listShown = false;
};

} // namespace tidora
