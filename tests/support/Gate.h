#pragma once

#include <QSemaphore>

namespace tidora::test {

/// Holds a scanner on the pool until the test opens it; opens itself when the test ends early, so
/// no pool thread waits on a test that is gone.
struct Gate {
    QSemaphore semaphore;
    ~Gate() { semaphore.release(100); }
    void wait() { semaphore.acquire(); }
    void open(int n = 100) { semaphore.release(n); }
};

} // namespace tidora::test
