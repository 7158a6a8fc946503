#pragma once

#include "core/CleanRequest.h"

#include <QList>

namespace tidora {

/// The last look at a request's targets before anything moves, made off the main thread: what may
/// move, what changed since the pane looked (held back) and what the safety guard refuses. Nested
/// targets and cloud items are in none of the lists. Each list keeps the request's order.
struct Revalidation {
    QList<CleanTarget> movable;
    QList<CleanTarget> heldBack;
    QList<CleanTarget> guarded;

    /// Blocking: reads bundles, links and, for duplicates, both files whole. Any thread.
    static Revalidation of(const QList<CleanTarget>& targets);
};

} // namespace tidora
