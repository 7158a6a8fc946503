#include "features/screenshots/ThumbPool.h"

namespace tidora {

ThumbPool::ThumbPool(std::atomic<bool>& ending, QObject* parent) : QThreadPool(parent), m_ending(ending) {}

ThumbPool::~ThumbPool()
{
    // Before the base class waits for the threads: what still runs stops at its next look.
    m_ending = true;
    clear();
}

} // namespace tidora
