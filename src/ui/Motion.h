// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Spring.h"

namespace tidora {

/// The shared ways the interface moves, and the switches that turn all movement off: the tests' and
/// screenshots' (every view in its final state) and the desktop's request for reduced motion. A change
/// is announced by `MotionSwitch`. Main thread.
namespace Motion {
/// Pressing buttons down.
Spring press();
/// Checking and unchecking.
Spring check();
/// Rows and groups coming and going.
Spring row();
/// Details opening and closing.
Spring reveal();

/// False makes every animation jump to its end and every endless one stand still: while either switch
/// below is off.
bool enabled();
void setEnabled(bool on);
/// The desktop's wish (GNOME's animations off, KDE's animation speed 0, the portal's reduced motion).
void setReducedByDesktop(bool reduced);
bool reducedByDesktop();
} // namespace Motion

} // namespace tidora
