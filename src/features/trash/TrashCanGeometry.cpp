// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashCanGeometry.h"

namespace tidora::TrashCanGeometry {

namespace {
// Scales fixed grid coordinates to the caller's frame, keeping no state between calls. The shapes
// line up only when all are built from the same frame. The lid's turn comes as a separate
// transform, so plate and handle are returned shut.
struct Grid {
    QRectF f;
    qreal ux() const { return f.width() / 100.0; }
    qreal uy() const { return f.height() / 115.0; }
    QPointF at(qreal x, qreal y) const { return {f.left() + x * ux(), f.top() + y * uy()}; }
};
} // namespace

QPainterPath bodyPath(const QRectF& frame)
{
    const Grid g{frame};
    QPainterPath p;
    p.moveTo(g.at(22, 34));
    p.lineTo(g.at(78, 34));
    p.lineTo(g.at(72.5, 104));
    // The control point sits close to where the slanted side would meet the bottom edge, so the
    // corner rounds without a visible kink.
    p.quadTo(g.at(71.8, 111), g.at(65, 111));
    p.lineTo(g.at(35, 111));
    p.quadTo(g.at(28.2, 111), g.at(27.5, 104));
    p.closeSubpath();
    return p;
}

QList<QLineF> ribs(const QRectF& frame)
{
    const Grid g{frame};
    QList<QLineF> out;
    for (const qreal x : {38.0, 50.0, 62.0})
        out << QLineF(g.at(x, 46), g.at(x, 98));
    return out;
}

QPainterPath lidPlate(const QRectF& frame)
{
    const Grid g{frame};
    QPainterPath p;
    // Half the plate's 9-unit height, so its ends are semicircles.
    const qreal r = 4.5 * g.uy();
    p.addRoundedRect(QRectF(g.at(16, 22), QSizeF(0.68 * frame.width(), 9 * g.uy())), r, r);
    return p;
}

QPainterPath handle(const QRectF& frame)
{
    const Grid g{frame};
    QPainterPath p;
    p.moveTo(g.at(40, 22));
    p.lineTo(g.at(40, 15));
    p.lineTo(g.at(60, 15));
    p.lineTo(g.at(60, 22));
    return p;
}

QPointF lidPivot(const QRectF& frame)
{
    return {frame.left() + 0.20 * frame.width(), frame.top() + 0.24 * frame.height()};
}

QTransform lidTransform(const QRectF& frame, qreal degrees)
{
    const QPointF pivot = lidPivot(frame);
    QTransform t;
    // Qt applies the last call to points first: pivot to origin, rotate, then back.
    t.translate(pivot.x(), pivot.y());
    t.rotate(degrees);
    t.translate(-pivot.x(), -pivot.y());
    return t;
}

QRectF fillRect(const QRectF& frame, qreal level)
{
    const Grid g{frame};
    // 77 is 111 − 34, so level 1 reaches the body's rim; level 0.5 gives 38.5 units, with its top
    // at y 72.5.
    const qreal height = 77 * g.uy() * level;
    return {frame.left(), frame.top() + 111 * g.uy() - height, frame.width(), height};
}

} // namespace tidora::TrashCanGeometry
