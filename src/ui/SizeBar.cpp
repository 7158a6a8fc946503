// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SizeBar.h"

#include "ui/AnimatedValue.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kStub = 4;

double multiplier(double fraction)
{
    // "Below 1" is false for NaN, so NaN fills the track like 1 does.
    return fraction < 1 ? fraction : 1;
}
} // namespace

SizeBar::SizeBar(double fraction, const QColor& color, QWidget* parent)
    : QWidget(parent), m_fraction(fraction), m_color(color), m_shown(new AnimatedValue(0, this)),
      m_drawnFraction(new AnimatedValue(multiplier(fraction), this))
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_shown, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(m_drawnFraction, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

qreal SizeBar::fillWidth(qreal trackWidth, double fraction, bool shown)
{
    const double m = shown ? multiplier(fraction) : 0;
    const qreal w = trackWidth * m;
    return std::isnan(w) ? trackWidth : std::max(kStub, w);
}

void SizeBar::setFraction(double fraction)
{
    m_fraction = fraction;
    m_drawnFraction->animateTo(multiplier(fraction), Spring{0.5, 1.0});
}

void SizeBar::setColor(const QColor& color)
{
    m_color = color;
    update();
}

qreal SizeBar::drawnFillWidth() const
{
    const qreal w = width() * m_drawnFraction->value() * m_shown->value();
    return std::isnan(w) ? width() : std::max(kStub, w);
}

void SizeBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_shown->animateTo(1, Spring{0.9, 0.9}, 150);
}

void SizeBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), 6);
    p.fillPath(Shapes::capsule(track), Palette::withOpacity(SystemColors::secondary(), 0.15));
    const QRectF fill(0, 0, std::min<qreal>(drawnFillWidth(), width()), 6);
    QLinearGradient g(fill.topLeft(), fill.topRight());
    g.setColorAt(0, Palette::withOpacity(m_color, 0.55));
    g.setColorAt(1, m_color);
    p.fillPath(Shapes::capsule(fill), g);
}

} // namespace tidora
