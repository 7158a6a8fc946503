// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/leftovers/Orphan.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <QSet>

namespace tidora {

class AppModel;
class EmptyStateView;
class OrphanCard;

/// The leftovers tab of the applications pane: the files the removed applications left (chosen for
/// the user, each orphan's list of files can be opened), their data in a card of its own (never
/// chosen for the user), and the bar whose button hands the choice to the model as one clean request.
/// The choice lives in the store's items; the view keeps only which rows are open. Scans when shown
/// and the store has not scanned (a restore rescans the store wherever the pane is). No header of its own: the hub
/// shows it below its own. Main thread; reads the disk only through the stores.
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

    /// Shown instead of the tidy message when the last scan could not ask what is installed.
    EmptyStateView* uncheckedView() const { return m_unchecked; }
    OrphanCard* filesCard() const { return m_files; }
    OrphanCard* dataCard() const { return m_data; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startRescan();

    AppModel& m_model;
    EmptyStateView* m_unchecked;
    OrphanCard* m_files;
    OrphanCard* m_data;
    QSet<QString> m_expanded;
    /// Rows that come after the list was first shown slide in; the first ones rise with their card.
    bool m_listShown = false;
};

} // namespace tidora
