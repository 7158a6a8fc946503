// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "features/leftovers/Orphan.h"

#include <QList>
#include <QSet>
#include <functional>

namespace tidora {

/// What the leftovers tab hands to the model when the user cleans leftovers. Pure functions of the
/// orphans given; main thread (the request's texts are translated when built).
namespace LeftoversCleaning {

/// Whether anything of `orphan` is chosen: its files while `selected`, its data while `dataSelected`.
bool isChosen(const Orphan& orphan);
/// The orphans with something chosen, in list order.
QList<Orphan> chosen(const QList<Orphan>& items);
/// The bytes chosen: the files of selected orphans plus the data of those whose data is selected.
qint64 chosenSize(const QList<Orphan>& orphans);
/// The chosen targets: per orphan its files when selected, then its data when that is selected.
QList<CleanTarget> targets(const QList<Orphan>& orphans);
/// The clean request for `chosen` (in this order). Data that goes adds a check consequence with the
/// data card's warning. `onComplete` receives the paths that moved.
CleanRequest request(const QList<Orphan>& chosen, std::function<void(const QSet<QString>&)> onComplete);

} // namespace LeftoversCleaning

} // namespace tidora
