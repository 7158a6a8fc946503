// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/downloads/DLItem.h"
#include "features/downloads/DLSort.h"
#include "ui/PanePage.h"

#include <QCoroTask>
#include <array>
#include <functional>

namespace tidora {

class AppModel;
class DownloadsSection;
class DownloadsSummaryCard;
class EmptyStateView;
class GlassButton;
class SecondaryButton;
class SegmentedPicker;

/// The Downloads pane: the summary cards of the three groups, the sort switch, one section per
/// group with its rows, and the bar whose button hands the choice to the model as one clean
/// request. When the folder could not be listed it asks for access and offers a rescan. Holds no
/// state but the order, which persists under "downloadsSort"; the choice lives in the store.
/// Scans when shown and the store has not scanned (a restore rescans the store wherever the pane
/// is). Main thread; reads the disk only through the store.
class DownloadsView : public PanePage {
    Q_OBJECT

public:
    /// `model` must outlive the view.
    explicit DownloadsView(AppModel& model, QWidget* parent = nullptr);

    /// The installed applications (scanned if they were not, and only when `always` is not set),
    /// then the Downloads folder when `always` is set or it was never scanned. The view may be
    /// gone by the end.
    static QCoro::Task<> scan(Guarded<AppModel> model, bool always);

    DLSort sort() const { return m_sort; }
    /// Stores the order and reorders the rows.
    void setSort(DLSort sort);
    /// Builds the clean request for `items` and sets it on the model.
    void request(const QList<DLItem>& items);
    /// Opens the Downloads folder in the file manager; a test hands in its own.
    void setOpener(std::function<void(const QString&)> open);

    GlassButton* openButton() const { return m_open; }
    DownloadsSummaryCard* card(DLGroup group) const { return m_cards[size_t(group)]; }
    SegmentedPicker* sortPicker() const { return m_sortPicker; }
    DownloadsSection* section(DLGroup group) const { return m_sections[size_t(group)]; }
    EmptyStateView* accessView() const { return m_access; }
    /// Says why a folder kept in step with a cloud lists nothing.
    EmptyStateView* syncedView() const { return m_synced; }
    SecondaryButton* rescanButton() const { return m_rescan; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void pressHeader(DLGroup group);

    AppModel& m_model;
    DLSort m_sort;
    std::function<void(const QString&)> m_openFolder;
    GlassButton* m_open;
    std::array<DownloadsSummaryCard*, 3> m_cards{};
    QWidget* m_sortRow;
    SegmentedPicker* m_sortPicker;
    std::array<DownloadsSection*, 3> m_sections{};
    EmptyStateView* m_synced;
    QWidget* m_accessPrompt;
    EmptyStateView* m_access;
    SecondaryButton* m_rescan;
    /// Rows that come after the list was first shown slide in; the first ones rise with their card.
    bool m_listShown = false;
};

} // namespace tidora
