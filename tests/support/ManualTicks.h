// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TickSource.h"

#include <coroutine>
#include <utility>
#include <vector>

namespace tidora::test {

/// A tick source that only moves when the test says so: every waiting countdown resumes, in the
/// order it started waiting, on each `advance`.
class ManualTicks final : public TickSource {
public:
    QCoro::Task<> tick() override { co_await Wait{this}; }

    void advance(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            auto waiting = std::exchange(m_waiting, {});
            for (auto handle : waiting)
                handle.resume();
        }
    }

    size_t waiting() const { return m_waiting.size(); }

private:
    struct Wait {
        ManualTicks* ticks;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { ticks->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace tidora::test
