// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AnimatedValue.h"

#include "ui/Motion.h"
#include "ui/MotionSwitch.h"

#include <QVariantAnimation>
#include <cmath>

namespace tidora {

// Moves one number towards a target and announces each change. Both `animateTo` forms hand `start`
// a function from progress to the share of the way covered, and every new value passes through
// `apply`. A new run starts from the value reached so far, so interrupting one causes no jump.
AnimatedValue::AnimatedValue(qreal initial, QObject* parent) : QObject(parent), m_value(initial), m_target(initial) {}

bool AnimatedValue::isRunning() const
{
    return m_anim && m_anim->state() == QAbstractAnimation::Running;
}

void AnimatedValue::set(qreal v)
{
    if (m_anim)
        m_anim->stop();
    m_target = v;
    apply(v);
}

void AnimatedValue::animateTo(qreal target, const Spring& spring, int delayMs)
{
    // Rounded up to whole milliseconds; the shape turns progress back into seconds for the spring.
    const int ms = int(std::ceil(spring.settlingTime() * 1000));
    const double seconds = ms / 1000.0;
    start(target, delayMs, ms, [spring, seconds](qreal progress) { return spring.value(progress * seconds); });
}

void AnimatedValue::animateTo(qreal target, int durationMs, QEasingCurve curve, int delayMs)
{
    start(target, delayMs, durationMs, [curve](qreal progress) { return curve.valueForProgress(progress); });
}

void AnimatedValue::start(qreal target, int delayMs, int durationMs, std::function<qreal(qreal)> shape)
{
    if (m_anim)
        m_anim->stop();
    m_target = target;
    // With motion off the delay is skipped too, and `finished` comes before this call returns.
    if (!Motion::enabled() || (durationMs <= 0 && delayMs <= 0)) {
        apply(target);
        Q_EMIT finished();
        return;
    }
    // Deleted later because a handler of the old animation's own signals may have led here.
    if (m_anim)
        m_anim->deleteLater();
    auto* anim = new QVariantAnimation(this);
    m_anim = anim;
    const qreal from = m_value;
    const int total = std::max(1, delayMs + durationMs);
    anim->setDuration(total);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    connect(anim, &QVariantAnimation::valueChanged, this,
            [this, from, target, delayMs, durationMs, total, shape](const QVariant& v) {
                // The delay is part of the run: with 100 ms delay and 200 ms duration, half of the
                // 300 ms is 150 ms elapsed and a progress of 0.25.
                const qreal elapsed = v.toReal() * total;
                if (elapsed < delayMs)
                    return;
                const qreal progress = durationMs > 0 ? std::min<qreal>(1, (elapsed - delayMs) / durationMs) : 1;
                apply(from + (target - from) * shape(progress));
            });
    connect(anim, &QVariantAnimation::finished, this, [this, target] {
        // Lands exactly on the target, whatever the shape's last value was.
        apply(target);
        Q_EMIT finished();
    });
    // Motion switched off on the way: at the end at once, as if it had been off from the start.
    connect(&MotionSwitch::shared(), &MotionSwitch::changed, anim, [anim](bool on) {
        if (!on && anim->state() != QAbstractAnimation::Stopped)
            anim->setCurrentTime(anim->totalDuration());
    });
    anim->start();
}

void AnimatedValue::apply(qreal v)
{
    // An unchanged value is not announced.
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT changed(v);
}

} // namespace tidora
