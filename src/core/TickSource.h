// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <memory>

namespace tidora {

/// The quarter-second beat that notice countdowns wait on. The real one is a timer; tests hand in
/// one they advance by hand, so a countdown can be stepped without waiting.
class TickSource {
public:
    virtual ~TickSource() = default;
    /// Resumes the caller one tick (0.25 s) later, on the thread that awaits.
    virtual QCoro::Task<> tick() = 0;

    /// Ticks from a single-shot timer of 250 ms.
    static std::shared_ptr<TickSource> timer();
};

} // namespace tidora
