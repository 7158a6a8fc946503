// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Shapes.h"

#include "ui/PaintCache.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace tidora::Shapes {

namespace {
// How far a continuous corner reaches along each side, in radii.
constexpr qreal kReach = 1.52866483;
} // namespace

QPainterPath rounded(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal shorter = std::min(rect.width(), rect.height());
    const qreal r = std::max<qreal>(0, radius);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    if (r * kReach > shorter / 2) {
        const qreal c = std::min(r, shorter / 2);
        path.addRoundedRect(rect, c, c);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    // Three cubic segments per corner, the curve Apple's continuous corners follow.
    path.moveTo(l + kReach * r, t);
    path.lineTo(rr - kReach * r, t);
    path.cubicTo(rr - 1.08849323 * r, t, rr - 0.86840689 * r, t, rr - 0.63149399 * r, t + 0.07491100 * r);
    path.cubicTo(rr - 0.37282392 * r, t + 0.16905899 * r, rr - 0.16905899 * r, t + 0.37282401 * r, rr - 0.07491100 * r,
                 t + 0.63149399 * r);
    path.cubicTo(rr, t + 0.86840701 * r, rr, t + 1.08849299 * r, rr, t + kReach * r);
    path.lineTo(rr, b - kReach * r);
    path.cubicTo(rr, b - 1.08849323 * r, rr, b - 0.86840689 * r, rr - 0.07491100 * r, b - 0.63149399 * r);
    path.cubicTo(rr - 0.16905899 * r, b - 0.37282392 * r, rr - 0.37282401 * r, b - 0.16905899 * r, rr - 0.63149399 * r,
                 b - 0.07491100 * r);
    path.cubicTo(rr - 0.86840701 * r, b, rr - 1.08849299 * r, b, rr - kReach * r, b);
    path.lineTo(l + kReach * r, b);
    path.cubicTo(l + 1.08849323 * r, b, l + 0.86840689 * r, b, l + 0.63149399 * r, b - 0.07491100 * r);
    path.cubicTo(l + 0.37282392 * r, b - 0.16905899 * r, l + 0.16905899 * r, b - 0.37282401 * r, l + 0.07491100 * r,
                 b - 0.63149399 * r);
    path.cubicTo(l, b - 0.86840701 * r, l, b - 1.08849299 * r, l, b - kReach * r);
    path.lineTo(l, t + kReach * r);
    path.cubicTo(l, t + 1.08849323 * r, l, t + 0.86840689 * r, l + 0.07491100 * r, t + 0.63149399 * r);
    path.cubicTo(l + 0.16905899 * r, t + 0.37282392 * r, l + 0.37282401 * r, t + 0.16905899 * r, l + 0.63149399 * r,
                 t + 0.07491100 * r);
    path.cubicTo(l + 0.86840701 * r, t, l + 1.08849299 * r, t, l + kReach * r, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

void strokeInside(QPainter& p, const QRectF& rect, qreal radius, const QBrush& brush, qreal width)
{
    if (width <= 0 || brush.style() == Qt::NoBrush)
        return;
    const qreal h = width / 2;
    const auto stroke = [&](QPainter& q) {
        q.save();
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(brush, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        q.drawPath(rounded(rect.adjusted(h, h, -h, -h), std::max<qreal>(0, radius - h)));
        q.restore();
    };
    // An outline is the costliest thing a card draws (see PaintCache); a plain colour's is kept.
    if (brush.style() != Qt::SolidPattern) {
        stroke(p);
        return;
    }
    PaintCache::draw(p, rect,
                     QStringLiteral("outline r%1 w%2 %3")
                         .arg(PaintCache::number(radius), PaintCache::number(width), PaintCache::colour(brush.color())),
                     stroke);
}

void strokeCapsuleInside(QPainter& p, const QRectF& rect, const QBrush& brush, qreal width)
{
    // A corner of half the shorter side is a capsule's.
    strokeInside(p, rect, std::min(rect.width(), rect.height()) / 2, brush, width);
}

} // namespace tidora::Shapes
