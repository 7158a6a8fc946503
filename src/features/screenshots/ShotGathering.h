// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"
#include "features/screenshots/Shot.h"

#include <QCoroTask>
#include <QList>

namespace tidora {

class AppModel;

/// Collecting chosen screenshots into month folders under ~/Pictures instead of the Trash: no clean
/// request and no confirmation, but a history entry that undo restores. The moves run on the
/// background pool; the guard, the notices, the history and the stores are handled on the main thread.
namespace ShotGathering {

/// Runs one collection of `chosen` (in store order). Returns at once, without doing anything, while
/// another collection runs (the store holds the guard, so a pane built anew cannot start a second).
/// Raises the model's cleaning count for its duration.
QCoro::Task<> gather(Guarded<AppModel> model, QList<Shot> chosen);

} // namespace ShotGathering

} // namespace tidora
