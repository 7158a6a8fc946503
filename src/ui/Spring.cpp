// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tidora {

double Spring::value(double t) const
{
    if (t <= 0)
        return 0;
    if (response <= 0)
        return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::max(0.0, dampingFraction);
    if (zeta < 1) {
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * t);
        return 1 - envelope * (std::cos(wd * t) + zeta * omega / wd * std::sin(wd * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    // Overdamped: two real decay rates.
    const double s = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + s, r2 = -zeta * omega - s;
    const double c2 = r1 / (r2 - r1), c1 = -1 - c2;
    return 1 + c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
}

double Spring::settlingTime(double epsilon) const
{
    if (response <= 0)
        return 0;
    // Every animation start asks and the walk below costs thousands of evaluations, while the
    // interface uses a handful of springs: each is walked once per thread.
    struct Known {
        double response, damping, epsilon, time;
    };
    thread_local std::vector<Known> known;
    for (const Known& k : known)
        if (k.response == response && k.damping == dampingFraction && k.epsilon == epsilon)
            return k.time;
    // Walk back from a generous bound in 1 ms steps to the last moment outside the band.
    const double limit = 10.0;
    const double step = 0.001;
    double settled = 0;
    for (double t = limit; t > 0; t -= step) {
        if (std::abs(1 - value(t)) > epsilon) {
            settled = std::min(limit, t + step);
            break;
        }
    }
    if (known.size() < 64)
        known.push_back({response, dampingFraction, epsilon, settled});
    return settled;
}

} // namespace tidora
