// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Spring.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>

class QVariantAnimation;

namespace tidora {

/// The point `t` of the way from `a` to `b` (0 gives `a`, 1 gives `b`).
inline qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

/// One animatable number of a view (a scale, an opacity, a fraction). It moves towards its target
/// along a spring or an eased curve, optionally after a delay, and emits `changed` on every step;
/// with motion switched off it jumps to the target at once. Main thread; owned by its view.
class AnimatedValue : public QObject {
    Q_OBJECT
public:
    explicit AnimatedValue(qreal initial, QObject* parent);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    bool isRunning() const;

    /// Jumps to `v` without animating (cancels a running animation).
    void set(qreal v);
    /// Springs from the current value to `target`, starting after `delayMs`.
    void animateTo(qreal target, const Spring& spring, int delayMs = 0);
    /// Moves along `curve` in `durationMs`, starting after `delayMs`.
    void animateTo(qreal target, int durationMs, QEasingCurve curve, int delayMs = 0);

Q_SIGNALS:
    void changed(qreal value);
    void finished();

private:
    void start(qreal target, int delayMs, int durationMs, std::function<qreal(qreal)> shape);
    void apply(qreal v);

    qreal m_value;
    qreal m_target;
    QPointer<QVariantAnimation> m_anim;
};

} // namespace tidora
