// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"
#include "platform/RunningApps.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace tidora {

/// The removal of one application with the related files the user chose, as one clean request. The
/// related files depend on the bundle, so they move only once it has moved; and instead of skipping
/// a running application, the pre-flight asks it to quit and waits up to about 8 s for it to go.
/// Only processes recognised as the application itself are asked, never one that merely runs the
/// same interpreter, and never for a launcher, whose program stays. Main thread.
namespace AppRemoval {

/// Checks 0.2 s apart, the first at once: about 8 s in all.
inline constexpr int kChecks = 40;

/// What the quit step reaches outside itself; every empty field means the real thing.
struct QuitSteps {
    /// One look at the running applications (a /proc snapshot); runs on the background pool.
    std::function<RunningApps()> running;
    /// The normal quit request to one instance (SIGTERM), never a forced one.
    std::function<bool(const RunningApps::App&)> terminate;
    /// The 0.2 s between two checks.
    std::function<QCoro::Task<>()> pause;
};

/// The request: the bundle first, then each chosen file depending on the bundle's path, in the order
/// given; the pre-flight quits the application. A launcher's program stays, so deleting a launcher
/// quits nothing: the chosen files stay while the program runs instead. `kept` (the files left
/// unchosen) changes nothing in it. `onComplete` receives the former paths of what moved. Builds only:
/// nothing moves or quits yet.
CleanRequest request(const InstalledApp& app, const QList<Leftover>& chosen, qsizetype kept,
                     std::function<void(const QSet<QString>&)> onComplete, QuitSteps steps = {});

/// For an application its package manager removes: the chosen related files alone, in the order
/// given, as one clean request; the application itself stays. As for a removal, the pre-flight first
/// asks the application to quit. `onComplete` receives the former paths of what moved.
CleanRequest relatedRequest(const InstalledApp& app, const QList<Leftover>& chosen,
                            std::function<void(const QSet<QString>&)> onComplete, QuitSteps steps = {});

/// Asks every running instance of the application (as its running match recognises them) to quit,
/// once, then checks until none is left: nothing then, else after the last check the still-running
/// message with its name. Returns at once, without asking anything, when none runs, and when nothing
/// tells its processes from others' (a bare interpreter, a module): the request then asks the user
/// to quit it.
QCoro::Task<std::optional<QString>> quit(InstalledApp app, QuitSteps steps = {});

} // namespace AppRemoval

} // namespace tidora
