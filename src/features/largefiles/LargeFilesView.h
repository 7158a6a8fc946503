// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/largefiles/LargeSort.h"

#include "ui/PanePage.h"

#include <QCoroTask>
#include <functional>

namespace tidora {

class AppModel;
class AppOwnedCard;
class BusyTag;
class EmptyStateView;
class LargeFileList;
class PopUpPicker;
class SegmentedPicker;

/// The large files pane: the user's own large files, which can be chosen and moved to the Trash
/// in one clean request, and the large files applications own, listed by application in a card
/// that opens and closes. The order of the list is the view's own and starts at "largest" each time
/// the pane is built; the threshold lives in the store, and a new threshold scans at once. Scans
/// when shown and the store has not scanned (a restore rescans the store wherever the pane is).
/// Main thread; reads the disk only through the store.
class LargeFilesView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit LargeFilesView(AppModel& model, QWidget* parent = nullptr);

    /// The installed applications (scanned if they were not, the card reads them), then the large
    /// files when `always` is set or they were never scanned. The view may be gone by the end.
    static QCoro::Task<> scan(Guarded<AppModel> model, bool always);

    LargeSort sort() const { return m_sort; }
    void setSort(LargeSort sort);
    bool showAppOwned() const { return m_showAppOwned; }
    void setShowAppOwned(bool open);
    /// Shows a file in the file manager; Reveal::show unless a test hands in its own.
    void setRevealer(std::function<void(const QString&)> reveal);

    SegmentedPicker* sortPicker() const { return m_sortPicker; }
    PopUpPicker* thresholdPicker() const { return m_thresholdPicker; }
    BusyTag* busyTag() const { return m_busy; }
    EmptyStateView* ownEmptyView() const { return m_ownEmpty; }
    LargeFileList* list() const { return m_list; }
    AppOwnedCard* appOwnedCard() const { return m_card; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void clean();

    AppModel& m_model;
    LargeSort m_sort = LargeSort::largest;
    bool m_showAppOwned = false;
    std::function<void(const QString&)> m_reveal;
    SegmentedPicker* m_sortPicker;
    PopUpPicker* m_thresholdPicker;
    BusyTag* m_busy;
    EmptyStateView* m_ownEmpty;
    LargeFileList* m_list;
    AppOwnedCard* m_card;
    /// Rows that come after the list was first shown slide in; the first ones rise with the card.
    bool m_listShown = false;
};

} // namespace tidora
