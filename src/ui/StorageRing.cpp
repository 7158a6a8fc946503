// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StorageRing.h"

#include "ui/Accessible.h"
#include "ui/AnimatedValue.h"
#include "ui/Palette.h"
#include "ui/RingGeometry.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tidora {

StorageRing::StorageRing(const QList<Segment>& segments, qreal lineWidth, qreal diameter, QWidget* parent)
    : QWidget(parent), m_segments(segments), m_lineWidth(lineWidth), m_diameter(diameter),
      m_progress(new AnimatedValue(0, this))
{
    const int side = int(std::ceil(diameter + lineWidth));
    setFixedSize(side, side);
    connect(m_progress, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // A screen reader reads the share of the ring its arcs fill.
    Accessible::setRole(this, QAccessible::ProgressBar);
    setSegments(segments);
}

void StorageRing::setSegments(const QList<Segment>& segments)
{
    m_segments = segments;
    double filled = 0;
    for (const Segment& s : segments)
        filled += std::max(0.0, s.fraction);
    Accessible::setValue(this, std::min(filled, 1.0), 1);
    update();
}

double StorageRing::progress() const
{
    return m_progress->value();
}

QSize StorageRing::sizeHint() const
{
    const int side = int(std::ceil(m_diameter + m_lineWidth));
    return {side, side};
}

void StorageRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_progress->animateTo(1, 1200, QEasingCurve::OutCubic, 100);
}

void StorageRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(QPointF(width() / 2.0 - m_diameter / 2, height() / 2.0 - m_diameter / 2),
                        QSizeF(m_diameter, m_diameter));
    p.setPen(QPen(Palette::withOpacity(SystemColors::primary(), 0.07), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);

    QList<double> fractions;
    for (const Segment& s : m_segments)
        fractions << s.fraction;
    const QList<RingGeometry::Arc> arcs = RingGeometry::arcs(fractions, m_progress->value());
    for (int i = 0; i < arcs.size(); ++i) {
        const RingGeometry::Arc& arc = arcs[i];
        if (arc.to <= arc.from)
            continue;
        QBrush brush = m_segments[i].style;
        if (const QGradient* g = brush.gradient(); g && g->coordinateMode() == QGradient::ObjectMode) {
            // Gradients are given over the ring's square; place them on this circle.
            QGradient copy = *g;
            copy.setCoordinateMode(QGradient::LogicalMode);
            brush = QBrush(copy);
            QTransform t;
            t.translate(circle.left(), circle.top());
            t.scale(circle.width(), circle.height());
            brush.setTransform(t);
        }
        // Qt counts angles counter-clockwise from three o'clock; the ring runs clockwise from twelve.
        QPainterPath path;
        path.arcMoveTo(circle, 90 - arc.from * 360);
        path.arcTo(circle, 90 - arc.from * 360, -(arc.to - arc.from) * 360);
        p.setPen(QPen(brush, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(path);
    }
}

} // namespace tidora
