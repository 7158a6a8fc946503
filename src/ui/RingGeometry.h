// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

namespace tidora {

/// Where the arcs of a storage ring lie, as fractions of a turn clockwise from twelve o'clock.
/// Pure; any thread.
namespace RingGeometry {
struct Arc {
    double from = 0;
    double to = 0;
    bool operator==(const Arc&) const = default;
};
/// A segment larger than this share of the turn keeps a gap at each end.
constexpr double kGapThreshold = 0.02;
constexpr double kGap = 0.006;

/// One arc per fraction, in order: each starts where the ones before it add up to, less a gap of
/// 0.006 at each end for segments above 0.02 (never reversed), and is cut at `progress` (the share
/// of the ring revealed so far; nothing is drawn past the end of the first turn).
QList<Arc> arcs(const QList<double>& fractions, double progress = 1.0);
} // namespace RingGeometry

} // namespace tidora
