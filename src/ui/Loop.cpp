// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Loop.h"

#include "ui/Motion.h"
#include "ui/MotionSwitch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace tidora {

/// The one timer behind every ticking loop; it runs only while one ticks.
class LoopDriver : public QObject {
public:
    // Created on first use and never deleted, so a loop destroyed late can still remove itself.
    static LoopDriver& shared()
    {
        static auto* driver = new LoopDriver;
        return *driver;
    }

    // Adding a loop twice has no effect; the first one starts the timer.
    void add(Loop* loop)
    {
        if (!m_loops.contains(loop))
            m_loops.append(loop);
        if (!m_timer.isActive())
            m_timer.start();
    }

    void remove(Loop* loop)
    {
        m_loops.removeAll(loop);
        if (m_loops.isEmpty())
            m_timer.stop();
    }

    int count() const { return int(m_loops.size()); }

private:
    LoopDriver()
    {
        m_timer.setInterval(Loop::kFrameMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // A loop may stop or go away while the others tick.
            const QList<QPointer<Loop>> loops(m_loops.cbegin(), m_loops.cend());
            // The guarded copy turns null for a loop destroyed during this pass, and m_ticking
            // rules out one that was stopped.
            for (const QPointer<Loop>& loop : loops)
                if (loop && loop->m_ticking)
                    loop->tick();
        });
    }

    QTimer m_timer;
    QList<Loop*> m_loops;
};

// The period is at least 1, so the division by it in phase() and tick() is defined.
Loop::Loop(QWidget* view, int periodMs) : QObject(view), m_view(view), m_period(std::max(1, periodMs))
{
    view->installEventFilter(this);
    watch(view);
    // Motion switched off stands the loop still where it is; switched on, a started loop goes on.
    connect(&MotionSwitch::shared(), &MotionSwitch::changed, this, &Loop::follow);
}

// The driver holds plain pointers, so a loop must leave it before it is gone.
Loop::~Loop()
{
    LoopDriver::shared().remove(this);
}

int Loop::tickingCount()
{
    return LoopDriver::shared().count();
}

// Minimising is reported to the window, not the view, so both are filtered. When the view is its
// own window, the filter from the constructor serves for both and must not be removed.
void Loop::watch(QWidget* view)
{
    QWidget* window = view->window();
    if (window == m_window)
        return;
    if (m_window && m_window != view)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window != view)
        window->installEventFilter(this);
}

// From a base of 0.25 with a period of 2000, after 3000 ms the turns are 1.75 and the phase 0.75.
qreal Loop::phase() const
{
    if (!m_ticking)
        return m_base;
    const qreal turns = m_base + qreal(m_since.elapsed()) / m_period;
    return turns - std::floor(turns);
}

// Any value is folded into one turn: 1.25 becomes 0.25 and -0.25 becomes 0.75.
void Loop::setPhase(qreal phase)
{
    m_base = phase - std::floor(phase);
    m_lastTurns = 0;
    if (m_ticking)
        m_since.restart();
}

void Loop::start()
{
    m_started = true;
    follow();
}

void Loop::start(qreal from)
{
    setPhase(from);
    start();
}

void Loop::stop()
{
    m_started = false;
    follow();
}

// The one place where ticking begins or ends; calls that change nothing return early.
void Loop::follow()
{
    // The view may have moved into another window since it was last looked at.
    if (m_view && m_view->window() != m_window)
        watch(m_view);
    const bool shown = m_view && m_view->isVisible() && m_window && !m_window->isMinimized();
    const bool tick = m_started && shown && Motion::enabled();
    if (tick == m_ticking)
        return;
    if (tick) {
        m_ticking = true;
        m_lastTurns = 0;
        m_since.start();
        LoopDriver::shared().add(this);
    } else {
        // The phase must be read while m_ticking is still true, as phase() would otherwise return
        // the old base.
        m_base = phase();
        m_ticking = false;
        LoopDriver::shared().remove(this);
    }
}

// Turns are counted from the base, so a late frame skips ahead instead of slowing the loop. Going
// from 0.98 to 1.02 emits advanced(0.02), then wrapped(), which comes once even if several turns
// passed.
void Loop::tick()
{
    const qreal turns = m_base + qreal(m_since.elapsed()) / m_period;
    const auto whole = qint64(std::floor(turns));
    const bool turned = whole > m_lastTurns;
    m_lastTurns = whole;
    Q_EMIT advanced(turns - qreal(whole));
    if (turned)
        Q_EMIT wrapped();
}

bool Loop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        follow();
        break;
    // A new parent can mean a new window, which follow() then watches.
    case QEvent::ParentChange:
        if (watched == m_view)
            follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tidora
