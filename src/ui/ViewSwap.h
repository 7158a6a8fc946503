// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Spring.h"

#include <QEasingCurve>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;

namespace tidora {

/// How one half of a swap runs: along a spring, or along an eased curve after a delay.
struct SwapTiming {
    Spring spring;
    /// Above 0: the eased curve instead of the spring.
    int durationMs = 0;
    QEasingCurve::Type curve = QEasingCurve::Linear;
    int delayMs = 0;

    static SwapTiming of(const Spring& s) { return {s, 0, QEasingCurve::Linear, 0}; }
    static SwapTiming eased(int ms, QEasingCurve::Type c, int delayMs = 0) { return {Spring{}, ms, c, delayMs}; }
};

/// One half of a swap: how far the view travels (to, for the old one; from, for the new one) and
/// whether it fades on the way.
struct SwapLeg {
    QPoint offset;
    SwapTiming timing;
    bool fades = true;
    /// For the new view: bring in its picture, on its own window colour, over the real view until it
    /// has arrived. For a page whose own layout holds a scroll area: Qt leaves smears behind such a
    /// page while its layer moves it.
    bool pictured = false;
};

/// One view giving way to another, or to a new state of itself: the old view's last picture is
/// laid over its place and fades out while moving by the leaving offset; the new view fades in from
/// the entering offset. Only the drawing moves: layouts place both views as if nothing animated.
/// With motion off, or with the views not on screen, the change is immediate.
///
///     ViewSwap swap(old);     // before the change: keeps the old view's picture
///     ...change...
///     swap.play(now, spring); // after it: animates from the picture to the new view
///
/// A new swap into a view ends the one running into it, and a new picture replaces one still
/// leaving the same place. Main thread.
class ViewSwap {
public:
    /// Keeps the picture of `outgoing` when motion is on and it is on screen; null keeps nothing.
    explicit ViewSwap(QWidget* outgoing);

    /// Lays the picture out and brings `incoming` in (either may be missing).
    void play(QWidget* incoming, const SwapLeg& leave, const SwapLeg& enter);
    /// Both halves on one spring, fading.
    void play(QWidget* incoming, const Spring& spring, QPoint leaveTo = {}, QPoint enterFrom = {});

    /// Ends whatever swap is bringing `view` in, leaving it fully shown in place.
    static void settle(QWidget* view);
    /// True while a swap is bringing `view` in.
    static bool isEntering(const QWidget* view);
    /// How many old pictures are still leaving inside `parent`.
    static int leavingIn(const QWidget* parent);

private:
    QPixmap m_picture;
    QRect m_geometry;
    QPointer<QWidget> m_parent;
};

} // namespace tidora
