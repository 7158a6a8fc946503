// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Background.h"

#include <QSemaphore>
#include <QThreadPool>

namespace tidora::test {

/// Holds a scanner on the pool until the test opens it. When the test ends it opens itself and
/// waits for the work pool to drain: a task queued late would otherwise wait on a gate that is gone.
struct Gate {
    QSemaphore semaphore;
    ~Gate()
    {
        semaphore.release(1 << 20);
        // A cap only against a task held by something else; the pool normally drains at once.
        Background::workPool()->waitForDone(60000);
    }
    void wait() { semaphore.acquire(); }
    void open(int n = 100) { semaphore.release(n); }
};

} // namespace tidora::test
