// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Background.h"

#include <QSemaphore>
#include <QThreadPool>
#include <memory>

namespace tidora::test {

/// Every worker of the background pool held until `release()` or the end of the scope. Work queued
/// meanwhile cannot finish, so a coroutine that awaits it is certainly suspended when its call
/// returns: a fast pool would otherwise answer before the `co_await` and let it run straight through.
class HeldPool {
public:
    HeldPool() : m_workers(Background::workPool()->maxThreadCount())
    {
        for (int i = 0; i < m_workers; ++i)
            Background::workPool()->start([gate = m_gate] { gate->acquire(); });
    }
    ~HeldPool() { release(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    void release()
    {
        m_gate->release(m_workers);
        m_workers = 0;
    }

private:
    // Shared with the held workers: they may still be waking when this goes.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    int m_workers;
};

} // namespace tidora::test
