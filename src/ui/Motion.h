#pragma once

#include "ui/Spring.h"

namespace tidora {

/// The shared ways the interface moves, and the one switch that turns all movement off (tests and
/// screenshots draw every view in its final state). Main thread.
namespace Motion {
/// Pressing buttons down.
Spring press();
/// Checking and unchecking.
Spring check();
/// Rows and groups coming and going.
Spring row();
/// Details opening and closing.
Spring reveal();

/// False makes every animation jump to its end and every endless one stand still.
bool enabled();
void setEnabled(bool on);
} // namespace Motion

} // namespace tidora
