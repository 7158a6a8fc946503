// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShownPoll.h"

namespace tidora {

void ShownPoll::shown()
{
    ++m_showing;
    start();
}

void ShownPoll::hidden()
{
    ++m_showing;
    stop();
}

} // namespace tidora
