// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/StartupClock.h"

#include <QTimer>

namespace tidora {

namespace {
// Rings through a precise single-shot Qt timer bound to the context object, whose destruction
// cancels a pending call; one instance, made on first use, is shared by those who ask for the
// timer clock.
class TimerClock final : public StartupClock {
public:
    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> ring) override
    {
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(ring));
    }
};
} // namespace

std::shared_ptr<StartupClock> StartupClock::timer()
{
    static const auto shared = std::make_shared<TimerClock>();
    return shared;
}

} // namespace tidora
