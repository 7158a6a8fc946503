// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SymbolView.h"

#include "ui/AnimatedValue.h"
#include "ui/Motion.h"
#include "ui/Symbols.h"

#include <QPainter>
#include <cmath>

namespace tidora {

// Draws one named symbol in a fixed square and moves it with two animated values, a bounce from 0
// to 1 and an angle in degrees. Each change of either value only schedules a repaint, and
// paintEvent turns the current pair into a transform. Continuous spinning is a chain of one-second
// turns: the angle's finished handler starts the next one as long as m_spinning is set and motion
// is enabled.
SymbolView::SymbolView(const QString& name, qreal points, const QColor& color, QWidget* parent)
    : QWidget(parent), m_name(name), m_points(points), m_brush(color), m_bounce(new AnimatedValue(1, this)),
      m_angle(new AnimatedValue(0, this))
{
    const int s = int(std::ceil(Symbols::side(points)));
    setFixedSize(s, s);
    connect(m_bounce, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_angle, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_angle, &AnimatedValue::finished, this, [this] {
        // One turn done: start the next while still spinning, else come to rest.
        if (m_spinning && Motion::enabled()) {
            // The finished turn left the angle at 360, so it goes back to 0 to have a full circle
            // to run again; both angles draw the same.
            m_angle->set(0);
            m_angle->animateTo(360, 1000, QEasingCurve::Linear);
        }
    });
}

void SymbolView::setSymbol(const QString& name)
{
    m_name = name;
    update();
}

void SymbolView::setColor(const QColor& color)
{
    m_brush = QBrush(color);
    update();
}

void SymbolView::setBrush(const QBrush& brush)
{
    m_brush = brush;
    update();
}

void SymbolView::setBold(bool bold)
{
    m_bold = bold;
    update();
}

void SymbolView::setPoints(qreal points)
{
    m_points = points;
    const int s = int(std::ceil(Symbols::side(points)));
    setFixedSize(s, s);
}

void SymbolView::bounce()
{
    if (!Motion::enabled())
        return;
    // The value rests at 1, so it is rewound before it can run again.
    m_bounce->set(0);
    m_bounce->animateTo(1, 500, QEasingCurve::Linear);
}

void SymbolView::setSpinning(bool on)
{
    if (on == m_spinning)
        return;
    // Set before any animation starts, because the finished handler reads it to decide whether
    // another turn follows. When stopping, the symbol takes the shorter way upright: from 200
    // degrees on to 360, from 150 back to 0.
    m_spinning = on;
    if (on && Motion::enabled())
        m_angle->animateTo(360, 1000, QEasingCurve::Linear);
    else if (!on)
        m_angle->animateTo(m_angle->value() > 180 ? 360 : 0, 250, QEasingCurve::OutCubic);
}

QSize SymbolView::sizeHint() const
{
    const int s = int(std::ceil(Symbols::side(m_points)));
    return {s, s};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPointF c = box.center();
    // The origin moves to the centre so that scaling and rotating pivot there; the opposite
    // translation below puts the box back.
    p.translate(c);
    // The bounce lifts the symbol and stretches it slightly.
    const qreal b = std::sin(M_PI * std::clamp<qreal>(m_bounce->value(), 0, 1));
    // The sine is 0 at both ends and 1 halfway, so a symbol 20 high rises 3.6 at the peak, grown
    // by 12%, and ends where it began.
    p.translate(0, -b * height() * 0.18);
    p.scale(1 + 0.12 * b, 1 + 0.12 * b);
    p.rotate(std::fmod(m_angle->value(), 360.0));
    p.translate(-c);
    Symbols::paint(p, box, m_name, m_brush, m_bold ? Symbols::Weight::bold : Symbols::Weight::regular);
}

} // namespace tidora
