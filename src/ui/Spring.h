// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tidora {

/// A damped spring from 0 to 1 described the way the interface's animations are: `response` is
/// the period of the undamped spring in seconds, `dampingFraction` 1 is critically damped (no
/// overshoot), below 1 it overshoots and settles. Pure value type; any thread.
struct Spring {
    double response = 0.5;
    double dampingFraction = 1.0;

    /// Position at `t` seconds after release from 0 with no initial velocity; 1 is the target.
    double value(double t) const;
    /// The first time after which the spring stays within `epsilon` of its target.
    double settlingTime(double epsilon = 0.001) const;

    bool operator==(const Spring&) const = default;
};

} // namespace tidora
