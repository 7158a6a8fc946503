// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"

#include <QList>
#include <QSet>

namespace tidora {

/// The last look at a request's targets before anything moves, made off the main thread: what may
/// move, what changed since the pane looked (held back), what its path no longer leads to (another
/// item or way than the one reviewed), what the safety guard refuses and what lies in cloud-synced
/// storage. Nested targets are in none of the lists. Each list keeps the request's order; every
/// target's `url` is cleaned, so a trailing or doubled slash compares like the plain path, and
/// carries what it led to when reviewed (recorded now for a target that has nothing yet). Every rule
/// of place (the guard, the cloud, what leaves with what) judges the place the review found the item
/// at, spelled without links, as well as the path as written.
struct Revalidation {
    QList<CleanTarget> movable;
    QList<CleanTarget> heldBack;
    QList<CleanTarget> elsewhere;
    QList<CleanTarget> guarded;
    QList<CleanTarget> cloud;
    /// Bundle identifiers of the applications the request removes, for the guard's second look.
    QSet<QString> removingApps;

    /// Where a target was found when reviewed (what the Trash's record will name), else its path.
    static QString judgedPath(const CleanTarget& target);

    /// Blocking: reads bundles, links and, for duplicates, both files whole. Any thread.
    static Revalidation of(const QList<CleanTarget>& targets);
};

} // namespace tidora
