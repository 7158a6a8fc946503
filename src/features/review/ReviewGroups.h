// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/review/ReviewItem.h"

#include <QDateTime>
#include <QList>

namespace tidora {

class AppModel;
class RunningApps;

/// Turns what the category stores hold after a review into the review's groups: which findings are
/// offered and how they are worded, which are pre-selected (only safe ones), which are shown for
/// information, which lead to an application's removal and which point to another pane. Reads the
/// stores' published lists and nothing else. Main thread.
namespace ReviewGroups {

/// The groups, in their fixed order, each present only when its source has something to show.
/// `running` answers which applications run (for the quiet ones); `now` dates their disuse.
QList<ReviewGroup> build(const AppModel& model, const RunningApps& running,
                         const QDateTime& now = QDateTime::currentDateTime());

} // namespace ReviewGroups

} // namespace tidora
