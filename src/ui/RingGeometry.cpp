// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace tidora::RingGeometry {

QList<Arc> arcs(const QList<double>& fractions, double progress)
{
    QList<Arc> out;
    out.reserve(fractions.size());
    // The trim positions of a circle outline run from 0 to 1; everything is clamped there.
    const double reveal = std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 1.0);
    double start = 0;
    for (double raw : fractions) {
        const double fraction = std::isnan(raw) ? 0.0 : raw;
        const double gap = fraction > kGapThreshold ? kGap : 0.0;
        const double begin = start + gap;
        const double end = std::max(begin, start + fraction - gap);
        out.append({std::clamp(std::min(reveal, begin), 0.0, 1.0), std::clamp(std::min(reveal, end), 0.0, 1.0)});
        start += fraction;
    }
    return out;
}

} // namespace tidora::RingGeometry
