// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/screenshots/Shot.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the screenshots pane hands to the model when the user moves screenshots to the Trash.
namespace ScreenshotsCleaning {

/// The chosen items in store order.
QList<Shot> chosen(const QList<Shot>& shots);
/// The clean request for `chosen`: one target per item, one safe consequence. `onComplete` receives
/// the paths that moved. Main thread.
CleanRequest request(const QList<Shot>& chosen, std::function<void(const QSet<QString>&)> onComplete);

} // namespace ScreenshotsCleaning

} // namespace tidora
