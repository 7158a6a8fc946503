// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Motion.h"

#include "ui/MotionSwitch.h"

namespace tidora::Motion {

namespace {
// Holds two independent switches and derives from them whether motion is on. Both setters go
// through announce(), which signals only a change of the combined state.
bool g_enabled = true;
bool g_reducedByDesktop = false;

// Runs `change` and announces the result when it differs from before.
template <typename Change> void announce(Change change)
{
    // With g_enabled already false, a change of the desktop's wish leaves enabled() false and
    // emits nothing.
    const bool before = enabled();
    change();
    if (enabled() != before)
        Q_EMIT MotionSwitch::shared().changed(enabled());
}
} // namespace

Spring press()
{
    return {0.35, 0.7};
}

Spring check()
{
    return {0.3, 0.55};
}

Spring row()
{
    return {0.45, 0.85};
}

Spring reveal()
{
    return {0.45, 0.8};
}

bool enabled()
{
    return g_enabled && !g_reducedByDesktop;
}

void setEnabled(bool on)
{
    announce([on] { g_enabled = on; });
}

void setReducedByDesktop(bool reduced)
{
    announce([reduced] { g_reducedByDesktop = reduced; });
}

bool reducedByDesktop()
{
    return g_reducedByDesktop;
}

} // namespace tidora::Motion
