// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ActivityIndicator.h"

#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <cmath>

namespace tidora {

// Draws a ring of spokes around a leading one whose place follows from a phase. The first show
// with motion enabled creates the loop that advances the phase, and later shows keep it. Each
// advance stores the phase but asks for a repaint only when another spoke takes the lead; without
// a loop the phase stays 0 and the first spoke leads.
ActivityIndicator::ActivityIndicator(Size size, QWidget* parent) : QWidget(parent), m_size(size)
{
    const int s = int(std::ceil(side(size)));
    setFixedSize(s, s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal ActivityIndicator::side(Size size)
{
    switch (size) {
    case Size::mini:
        return 10;
    case Size::small:
        return 16;
    case Size::regular:
        return 20;
    case Size::large:
        return 32;
    }
    return 20;
}

void ActivityIndicator::setInk(const QColor& ink)
{
    m_ink = ink;
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    const int s = int(std::ceil(side(m_size)));
    return {s, s};
}

int ActivityIndicator::spokes() const
{
    return m_size == Size::large ? 12 : 8;
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Motion::enabled() || m_spin)
        return;
    // The loop rests by itself while the spinner is hidden.
    m_spin = new Loop(this, 1000);
    connect(m_spin, &Loop::advanced, this, [this](qreal phase) {
        // The spokes step: a frame that leaves the leading one in place changes no pixel.
        const bool moved = int(std::floor(phase * spokes())) != int(std::floor(m_phase * spokes()));
        // Stored even without a repaint, so the next step compares with the latest phase. With 8
        // spokes, 0.37 gives spoke 2 and 0.38 gives spoke 3.
        m_phase = phase;
        if (moved)
            update();
    });
    m_spin->start(0);
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int spokes = this->spokes();
    const qreal s = std::min(width(), height());
    const qreal outer = s / 2;
    const qreal inner = outer * 0.46;
    const qreal thickness = std::max<qreal>(1.1, s * (spokes == 12 ? 0.085 : 0.11));
    // The remainder brings a phase of exactly 1 back to spoke 0.
    const int lead = int(std::floor(m_phase * spokes)) % spokes;
    const QColor ink = m_ink.isValid() ? m_ink : SystemColors::isDark() ? QColor(235, 235, 235) : QColor(90, 90, 95);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < spokes; ++i) {
        // The leading spoke is darkest; the ones behind it fade out.
        const int behind = (lead - i + spokes) % spokes;
        QColor c = ink;
        // With 8 spokes the opacity falls from 1.0 at the lead to 0.2 at the seventh behind it.
        c.setAlphaF(float(1.0 - 0.8 * behind / qreal(spokes - 1)));
        p.save();
        // The quarter turn back puts spoke 0 at the top.
        p.rotate(360.0 * i / spokes - 90);
        p.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
        // Round caps add half the thickness at both ends, so the line is shortened by as much.
        p.drawLine(QPointF(inner + thickness / 2, 0), QPointF(outer - thickness / 2, 0));
        p.restore();
    }
}

} // namespace tidora
