// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/caches/CacheItem.h"

#include "ui/PanePage.h"

#include <QCoroTask>
#include <array>

namespace tidora {

class AppModel;
class CacheSectionCard;
class GlassButton;
class RefreshLabel;

/// The caches pane: one card per kind of cache with the folders the cache store found, the user's
/// choice among the safe ones, and the bar whose button hands that choice to the model as a clean
/// request. Holds no state of its own: the choice lives in the store's items. Scans when shown
/// and the store has not scanned. Main thread; reads the disk only through the store.
class CachesView : public PanePage {
    Q_OBJECT

public:
    /// How many rows of the list are made in one turn of the event loop; more come on the next.
    static constexpr int kRowsPerTurn = 16;

    /// `model` must outlive the view.
    explicit CachesView(AppModel& model, QWidget* parent = nullptr);

    /// The installed applications (scanned if they were not), then the caches. Returns once the
    /// cache store has published; the view may be gone by then.
    static QCoro::Task<> rescan(Guarded<AppModel> model);

    GlassButton* rescanButton() const { return m_rescan; }
    RefreshLabel* rescanLabel() const { return m_rescanLabel; }
    CacheSectionCard* section(CacheKind kind) const { return m_sections[size_t(CacheKinds::raw(kind))]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startRescan();
    void pressSelectAll(CacheKind kind);
    void toggle(const QString& path);
    void clean();

    AppModel& m_model;
    RefreshLabel* m_rescanLabel;
    GlassButton* m_rescan;
    std::array<CacheSectionCard*, 5> m_sections{};
    /// Rows that come after the first showing of the list slide in; the first ones rise with their card.
    bool m_listShown = false;
    /// Rows of the list are still to be made on a later turn.
    bool m_rowsPending = false;
    /// This refresh makes the rows an earlier one left for later: they come in without an entrance.
    bool m_continuingRows = false;
};

} // namespace tidora
