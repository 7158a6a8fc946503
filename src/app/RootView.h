// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <memory>

namespace tidora {

class AppModel;
class DetailArea;
class Loc;
class NavigationMonitor;
class Sidebar;
class UpdaterStore;

/// The whole content of the main window: the sidebar of fixed width on the left, the current pane's
/// view with the notice on the right. The sheets belong to the window, so rebuilt content never shows
/// a second one. While it is on screen it holds the navigation monitor; each appearance applies the
/// first-run guide rule. Reads the text-size setting when built. Main thread.
class RootView : public QWidget {
    Q_OBJECT

public:
    /// `updater` may be null (no update pill; the settings pane gets none).
    RootView(AppModel& model, Loc& loc, UpdaterStore* updater, QWidget* parent = nullptr);
    ~RootView() override;

    Sidebar* sidebar() const { return m_sidebar; }
    DetailArea* detail() const { return m_detail; }
    /// The pane whose view is shown.
    Pane shownPane() const { return m_shownPane; }
    /// The navigation monitor while one is installed.
    NavigationMonitor* navMonitor() const { return m_navMonitor.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPane();
    /// The notice whose Undo had the focus goes: the keys go on from the pane's list, on the row of
    /// an item put back where it is listed.
    void landOnRestored(const QUuid& entry);
    void buildPane();

    AppModel& m_model;
    Loc& m_loc;
    UpdaterStore* m_updater;
    Sidebar* m_sidebar;
    DetailArea* m_detail;
    Pane m_shownPane;
    std::unique_ptr<NavigationMonitor> m_navMonitor;
};

} // namespace tidora
