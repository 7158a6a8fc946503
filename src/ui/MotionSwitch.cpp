// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MotionSwitch.h"

namespace tidora {

MotionSwitch& MotionSwitch::shared()
{
    static auto* motion = new MotionSwitch;
    return *motion;
}

} // namespace tidora
