// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tidora {

/// The clock of an endless animation that belongs to a view: its phase runs from 0 to 1 in
/// `periodMs` and starts again. All loops advance together on one shared timer, a frame every
/// `kFrameMs`, which is as often as their slow movements need, so the window repaints them in one
/// pass. A loop ticks only while it is started, its view is shown and its window is not minimised;
/// in between its phase holds, and it goes on from there. With motion off it never ticks. Main
/// thread; owned by its view.
class Loop : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 40;

    Loop(QWidget* view, int periodMs);
    ~Loop() override;

    /// From the current phase; `from` sets it first.
    void start();
    void start(qreal from);
    /// Holds the phase where it is.
    void stop();
    void setPhase(qreal phase);

    /// Started (whether or not it ticks at the moment).
    bool isStarted() const { return m_started; }
    /// Started and its view on screen: it advances on every frame.
    bool isTicking() const { return m_ticking; }
    qreal phase() const;
    int periodMs() const { return m_period; }

    /// Loops ticking at the moment, in the whole application.
    static int tickingCount();

Q_SIGNALS:
    /// A new frame: `phase` in [0, 1).
    void advanced(qreal phase);
    /// The phase went past 1 and began again.
    void wrapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LoopDriver;
    void follow();
    void tick();
    void watch(QWidget* view);

    QPointer<QWidget> m_view;
    QPointer<QWidget> m_window;
    int m_period;
    bool m_started = false;
    bool m_ticking = false;
    qreal m_base = 0;
    qint64 m_lastTurns = 0;
    QElapsedTimer m_since;
};

} // namespace tidora
