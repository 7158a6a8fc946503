// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/finalcut/FCPLibrary.h"
#include "platform/RunningApps.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>

namespace tidora {

class FCPStore;

/// What the Final Cut pane hands to the model when the user cleans the chosen kinds of the chosen
/// libraries.
namespace FCPCleaning {

/// Reads which applications run; called on the background pool.
using RunningSource = std::function<RunningApps()>;

/// The kinds of `enabled`, in kind order.
QList<FCPKind> ordered(const QSet<FCPKind>& enabled);
/// Their labels joined with ", ".
QString kindNames(const QList<FCPKind>& kinds);

/// The request for `libraries` (the chosen ones, in store order): per library and, within it, per
/// enabled kind its targets as measured; one safe consequence for what stays and one per kind. The
/// pre-flight refuses while Final Cut Pro runs (one look through `running`, off the main thread);
/// completion rescans `store`, whatever moved. Main thread.
CleanRequest request(const QList<FCPLibrary>& libraries, const QSet<FCPKind>& enabled, QPointer<FCPStore> store,
                     RunningSource running);

} // namespace FCPCleaning

} // namespace tidora
