// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "core/Pane.h"

#include <QCoroTask>
#include <functional>

namespace tidora {

class AppModel;

/// The scans behind the category panes, in one place: a pane starts its own when shown and its
/// store has not scanned; after a restore every store that has shown results scans again at once,
/// so the sidebar's figures come back without a visit to each pane (the Final Cut libraries wait
/// until their pane is next shown). Main thread; nothing here waits for the disk.
namespace PaneScans {

/// The installed applications (scanned if they were not), then `scan` with the model. Returns once
/// that scan returned; the model may be gone by then.
QCoro::Task<> afterApps(Guarded<AppModel> model, std::function<QCoro::Task<>(AppModel&)> scan);
/// The scan of the store behind `pane` (applications first where it needs them); nothing for a pane
/// without a store of its own. Returns once the store has published.
QCoro::Task<> run(Guarded<AppModel> model, Pane pane);

/// Follows `model`'s restores from then on: each one starts again the scans of the stores that had
/// scanned. Once per model; later calls do nothing.
void followRestores(AppModel& model);

} // namespace PaneScans
} // namespace tidora
