// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/addons/AddonLeftover.h"
#include "features/addons/MediaAddon.h"
#include "platform/RunningApps.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace tidora {

class AddonStore;

/// The clean requests of the video add-ons pane. Both refuse, in their pre-flight, while a video host
/// application runs (one look through `running`, off the main thread), and on completion drop what
/// moved from `store`. Main thread.
namespace AddonRequests {

/// Reads which applications run; called on the background pool.
using RunningSource = std::function<RunningApps()>;

/// Moves `items` (none inside an application) to the Trash; `title` names them in the texts. Each
/// target carries its own measured size.
CleanRequest removal(const QList<MediaAddon>& items, const QString& title, QPointer<AddonStore> store,
                     RunningSource running);

/// Moves the chosen leftover files of removed plug-in managers. Besides the safe line, one check line
/// per distinct note of the check-graded files says what they may hold.
CleanRequest leftovers(const QList<AddonLeftover>& files, QPointer<AddonStore> store, RunningSource running);

} // namespace AddonRequests

} // namespace tidora
