#pragma once

#include "core/Pane.h"

#include <QUuid>

class QWidget;

namespace tidora {

class AppModel;
class UpdaterStore;

/// The view of `pane`, new each time so a pane shown again starts with fresh view state. `updater`
/// (may be null) is for the settings pane. The caller owns the view through `parent`.
QWidget* createPaneView(Pane pane, AppModel& model, UpdaterStore* updater, QWidget* parent);

/// A plain stand-in with the pane's title, for a pane whose view is not there.
QWidget* createPanePlaceholder(Pane pane, QWidget* parent);

/// Puts the files of history entry `entry` back: the notice's undo and the history pane's restore.
void undoCleanUp(AppModel& model, const QUuid& entry);

} // namespace tidora
