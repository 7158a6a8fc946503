// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/PanePage.h"

#include <QString>
#include <array>
#include <optional>

namespace tidora {

class AppModel;
class LeftoversView;
class RunningWatch;
class SegmentedPicker;
class SwapStage;
class ToolbarSlot;
class UninstallView;

/// The two tabs of the applications pane, stored under "appsTab" by their raw names.
enum class AppsTab { installed, leftovers };

namespace AppsTabs {
inline constexpr std::array<AppsTab, 2> all{AppsTab::installed, AppsTab::leftovers};
QString raw(AppsTab tab);
/// The tab with the raw name `raw`; none for any other text.
std::optional<AppsTab> fromRaw(const QString& raw);
/// The segment's label, translated.
QString label(AppsTab tab);
/// The tab stored under "appsTab"; installed when none or an unknown one is stored.
AppsTab stored();
} // namespace AppsTabs

/// The applications pane: a header whose subtitle counts what the two stores hold and whose switch
/// picks the tab, over the tab's pane. A new tab gets a fresh pane (its view state starts over) and
/// is remembered across launches. The running applications the counts and the detail need are
/// watched while the pane is shown. The hub itself scans and removes nothing. Main thread; the
/// model outlives it. The tab's pane scrolls on its own, so the hub's body stays put.
class AppsHubView : public PanePage {
    Q_OBJECT

public:
    /// `toolbar` may be null (the installed list then has no search field on screen).
    AppsHubView(AppModel& model, ToolbarSlot* toolbar, QWidget* parent = nullptr);

    AppsTab tab() const { return m_tab; }
    /// Shows and stores `tab`.
    void setTab(AppsTab tab);

    SegmentedPicker* tabPicker() const { return m_picker; }
    RunningWatch& running() const { return *m_running; }
    /// The tab's pane.
    QWidget* pane() const;
    /// The installed list while that tab is shown, else null.
    UninstallView* uninstallView() const;
    /// The leftovers tab's pane while that tab is shown, else null.
    LeftoversView* leftoversView() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* createPane(AppsTab tab);
    void refreshSubtitle();

    AppModel& m_model;
    ToolbarSlot* m_toolbar;
    AppsTab m_tab;
    RunningWatch* m_running;
    SegmentedPicker* m_picker;
    SwapStage* m_stage;
};

} // namespace tidora
