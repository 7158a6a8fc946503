// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ThumbPool.h"

namespace tidora {

ThumbPool::ThumbPool(std::atomic<bool>& ending, QObject* parent) : QThreadPool(parent), m_ending(ending) {}

ThumbPool::~ThumbPool()
{
    // Queue dropped first, or a thread freed by the flag could still take a tile from it; then, before
    // the base class waits for the threads, what still runs stops at its next look.
    clear();
    m_ending = true;
}

} // namespace tidora
