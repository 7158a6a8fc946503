// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QUuid>

class QWidget;

namespace tidora {

class AppModel;
class Loc;
class ToolbarSlot;
class UpdaterStore;

/// What the pane views are handed besides their parent.
struct PaneEnvironment {
    AppModel& model;
    Loc& loc;
    /// For the settings pane's update card; null leaves it without actions.
    UpdaterStore* updater = nullptr;
    /// Where a pane may put a toolbar control of its own; null for none.
    ToolbarSlot* toolbar = nullptr;
};

/// The view of `pane`, new each time so a pane shown again starts with fresh view state. The caller
/// owns the view through `parent`.
QWidget* createPaneView(Pane pane, const PaneEnvironment& env, QWidget* parent);

/// A plain stand-in with the pane's title, for a pane whose view is not there.
QWidget* createPanePlaceholder(Pane pane, QWidget* parent);

/// Puts the files of history entry `entry` back: the notice's undo and the history pane's restore.
void undoCleanUp(AppModel& model, const QUuid& entry);

} // namespace tidora
