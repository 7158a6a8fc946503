// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BreathingGlow.h"

#include "ui/Loop.h"
#include "ui/MotionSwitch.h"
#include "ui/Shapes.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

namespace tidora {

namespace {
// Draws a white rounded wash over a control. The phase from a running loop becomes an opacity, and
// each repaint multiplies that by the fade, so the two can change independently. The glow is a
// child of the control it covers, and an event filter on that control keeps both the same size.
constexpr int kBreathMs = 2400;
}

BreathingGlow* BreathingGlow::over(QWidget* control, std::optional<qreal> cornerRadius)
{
    return new BreathingGlow(control, cornerRadius);
}

BreathingGlow::BreathingGlow(QWidget* control, std::optional<qreal> cornerRadius)
    : QWidget(control), m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The filter sees only later resizes, so the present size is taken here.
    setGeometry(control->rect());
    control->installEventFilter(this);
    m_breathe = new Loop(this, kBreathMs);
    connect(m_breathe, &Loop::advanced, this, [this](qreal phase) {
        // Ease in and out on each half of the breath.
        const qreal half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
        // At phase 0.25 half is 0.5, which the curve maps to 0.5, giving 0.04 + 0.15 = 0.19, the
        // resting opacity; at phase 0.5 it peaks at 0.34.
        m_opacity = 0.04 + 0.30 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
        update();
    });
    m_breathe->start(0);
    // Motion switched off mid-breath: it rests at the middle of its breath, as it does when it starts
    // without motion.
    connect(&MotionSwitch::shared(), &MotionSwitch::changed, this, [this](bool on) {
        if (on)
            return;
        m_opacity = kRestingOpacity;
        update();
    });
    raise();
    // A child added to a control that is already visible stays hidden until it is shown
    // explicitly.
    show();
}

void BreathingGlow::setFade(qreal fade)
{
    fade = std::clamp<qreal>(fade, 0, 1);
    // Compared after clamping, so 1.5 on a glow already at 1 causes no repaint.
    if (fade == m_fade)
        return;
    m_fade = fade;
    update();
}

void BreathingGlow::setCornerRadius(std::optional<qreal> radius)
{
    m_cornerRadius = radius;
    update();
}

qreal BreathingGlow::effectiveRadius(std::optional<qreal> wanted, qreal height)
{
    // With a height of 30 the limit is 15: a wanted 20 gives 15, a wanted 8 stays 8, and no value
    // gives 15.
    return std::min(wanted.value_or(height / 2), height / 2);
}

qreal BreathingGlow::effectiveRadius() const
{
    return effectiveRadius(m_cornerRadius, height());
}

bool BreathingGlow::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the control's size without touching the breath.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BreathingGlow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity * m_fade);
    p.fillPath(Shapes::rounded(QRectF(rect()), effectiveRadius()), Qt::white);
}

} // namespace tidora
