// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/caches/CacheItem.h"
#include "features/review/ReviewItem.h"
#include "platform/RunningApps.h"

#include <QHash>
#include <QList>
#include <functional>
#include <optional>

namespace tidora {

class AppModel;

/// Everything the user ticked in a finished review, as one clean request recorded as one history
/// entry. Main thread; the pre-flight's look at the running applications goes to the background pool.
namespace ReviewCleaning {

/// Reads which applications run; called on the background pool.
using RunningSource = std::function<RunningApps()>;

/// The request for the review's selection, or none when nothing is selected. Its targets are the
/// outermost of the selected items' targets; the consequence lines take the first six items graver
/// first; the pre-flight refuses while Final Cut Pro runs if its media is selected, else while an
/// application a selected developer entry must have closed runs. Completion prunes the review and
/// the stores whose items it may have moved.
std::optional<CleanRequest> request(AppModel& model, RunningSource running = {});
/// Builds the request and hands it to the model, which presents the confirmation sheet; nothing when
/// nothing is selected.
void clean(AppModel& model);

/// Which applications keep each target in place while they run: every cache folder that is a target,
/// or lies inside one, adds its owners (application, related identifiers, Linux processes) to that
/// target's entry (each once). A target without such a folder gets no entry.
QHash<QString, QList<RunningOwner>> skipWhileRunning(const QList<CleanTarget>& targets, const QList<CacheItem>& caches);

} // namespace ReviewCleaning

} // namespace tidora
