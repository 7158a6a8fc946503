// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/overview/StartupClock.h"

#include <QPointer>
#include <vector>

namespace tidora::test {

/// A start-up clock that moves only when the test steps it; alarms ring in the order they fall due.
class ManualClock final : public StartupClock {
public:
    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> ring) override
    {
        m_alarms.push_back({m_now + delay, QPointer<QObject>(context), std::move(ring)});
    }

    void advance(std::chrono::milliseconds by)
    {
        m_now += by;
        auto alarms = std::exchange(m_alarms, {});
        for (Alarm& a : alarms) {
            if (a.due > m_now)
                m_alarms.push_back(std::move(a));
            else if (a.context)
                a.ring();
        }
    }

    /// Alarms still waiting whose context lives.
    size_t pending() const
    {
        size_t n = 0;
        for (const Alarm& a : m_alarms)
            n += a.context ? 1 : 0;
        return n;
    }

private:
    struct Alarm {
        std::chrono::milliseconds due;
        QPointer<QObject> context;
        std::function<void()> ring;
    };
    std::chrono::milliseconds m_now{0};
    std::vector<Alarm> m_alarms;
};

} // namespace tidora::test
