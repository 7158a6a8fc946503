// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora::bench {

/// Samples the main thread's call stack while one event runs long, so a stall says which code
/// it was and not only which event carried it. Off unless TIDORA_STALL_STACKS is set: the
/// signals it sends would otherwise add to what is measured.
class StallStacks {
public:
    static StallStacks& instance();

    bool enabled() const { return m_enabled; }
    /// Called on the main thread as an outermost event starts and ends.
    void eventStarted();
    void eventEnded();
    /// The stacks taken during the event that just ended, symbolised, innermost call first.
    QStringList takeStacks();

private:
    StallStacks();
    bool m_enabled = false;
};

} // namespace tidora::bench
