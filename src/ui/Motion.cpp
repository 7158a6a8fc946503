#include "ui/Motion.h"

namespace tidora::Motion {

namespace {
bool g_enabled = true;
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
    return g_enabled;
}

void setEnabled(bool on)
{
    g_enabled = on;
}

} // namespace tidora::Motion
