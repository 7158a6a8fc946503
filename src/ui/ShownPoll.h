// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

namespace tidora {

/// The timer of a look a pane repeats while it is shown, counting the pane's showings and hidings so
/// that a look begun in an earlier showing can tell its answer is stale. Main thread; owned by the pane.
class ShownPoll : public QTimer {
public:
    using QTimer::QTimer;

    /// A new showing: looks begun before it are stale, and the timer runs.
    void shown();
    /// The pane is hidden: looks begun before are stale, and the timer stops.
    void hidden();
    /// Which showing or hiding this is; a look compares it once its answer is in.
    quint64 showing() const { return m_showing; }

private:
    quint64 m_showing = 0;
};

} // namespace tidora
