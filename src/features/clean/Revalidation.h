#pragma once

#include "core/CleanRequest.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace tidora {

/// The last look at a request's targets before anything moves, made off the main thread: what may
/// move, what changed since the pane looked (held back) and what the safety guard refuses. Nested
/// targets and cloud items are in none of the lists. Each list keeps the request's order; every
/// target's `url` is cleaned, so a trailing or doubled slash compares like the plain path.
struct Revalidation {
    QList<CleanTarget> movable;
    QList<CleanTarget> heldBack;
    QList<CleanTarget> guarded;
    /// Movable target path → the path the guard judged (its folders' links resolved then). The move
    /// goes by this path and refuses it if it resolves elsewhere by then.
    QHash<QString, QString> judged;
    /// Bundle identifiers of the applications the request removes, for the guard's second look.
    QSet<QString> removingApps;

    /// Blocking: reads bundles, links and, for duplicates, both files whole. Any thread.
    static Revalidation of(const QList<CleanTarget>& targets);
};

} // namespace tidora
