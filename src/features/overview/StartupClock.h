// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace tidora {

/// The monotonic clock the overview's start-up waits on: the real one is a precise timer, tests
/// hand in one they step by hand. Main thread.
class StartupClock {
public:
    virtual ~StartupClock() = default;
    /// Calls `ring` once `delay` has passed, unless `context` is gone by then.
    virtual void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> ring) = 0;

    /// Single-shot timers (monotonic, precise).
    static std::shared_ptr<StartupClock> timer();
};

} // namespace tidora
