// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Guarded.h"

#include <QCoroTask>
#include <chrono>
#include <memory>

namespace tidora {

class AppModel;
class StartupClock;

/// What the overview does for the whole application each time it is shown, after it has probed
/// access and started watching the Trash: without full disk access it gives the user a moment
/// (1 s, then as long as the access guide is up), then it asks the model for its quick scan. Main
/// thread. The task does not belong to the view: leaving the overview ends the wait at once and the
/// quick scan is still requested.
namespace OverviewStartup {

inline constexpr std::chrono::milliseconds firstWait{1000};
inline constexpr std::chrono::milliseconds guidePoll{400};

/// Resumes after `delay` on `clock`, or soon after `viewer` goes, whichever comes first; at once
/// when `viewer` is already gone. Never fails.
QCoro::Task<> pause(std::shared_ptr<StartupClock> clock, std::chrono::milliseconds delay, Guarded<QObject> viewer);

/// The wait for access (only without it), then `AppModel::smartScanIfNeeded`. Returns when that
/// scan has finished, or at once when none was due.
QCoro::Task<> waitThenScan(Guarded<AppModel> model, Guarded<QObject> viewer, std::shared_ptr<StartupClock> clock);

} // namespace OverviewStartup
} // namespace tidora
