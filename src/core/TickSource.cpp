// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TickSource.h"

#include <QCoroTimer>
#include <chrono>

namespace tidora {

namespace {
class TimerTicks final : public TickSource {
public:
    QCoro::Task<> tick() override
    {
        using namespace std::chrono_literals;
        co_await QCoro::sleepFor(250ms);
    }
};
} // namespace

std::shared_ptr<TickSource> TickSource::timer()
{
    static const auto shared = std::make_shared<TimerTicks>();
    return shared;
}

} // namespace tidora
