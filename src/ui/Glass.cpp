// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Glass.h"

#include "ui/PaintCache.h"
#include "ui/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tidora::Glass {

namespace {
// The shape's own points name it in the key: glass is drawn on capsules and cards of any size.
QString shapeKey(const QPainterPath& shape)
{
    size_t seed = 0;
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        seed = qHashMulti(seed, int(e.type), std::lround(e.x * 1000), std::lround(e.y * 1000));
    }
    return QString::number(quint64(seed), 16) + QLatin1Char(':') + QString::number(shape.elementCount());
}

void paintStraight(QPainter& p, const QPainterPath& shape, bool interactive)
{
    const QRectF r = shape.boundingRect();
    const bool dark = SystemColors::isDark();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Without a backdrop blur, only a nearly opaque frost keeps what scrolls beneath from showing
    // through as readable text: it leaves a faint shade of it, as frosted glass would.
    const QColor base = dark ? QColor(52, 52, 56) : QColor(250, 250, 252);
    QColor fill = base;
    fill.setAlphaF(interactive ? 0.985f : 0.975f);
    p.setBrush(fill);
    p.drawPath(shape);
    // A soft sheen on the upper half, as light catching the surface.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, dark ? 30 : 90));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(shape);
    // Hairline edge: a dark outer line and a light inner one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 26), 0.5));
    p.drawPath(shape);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, dark ? 50 : 200));
    rim.setColorAt(1, QColor(255, 255, 255, dark ? 10 : 60));
    p.setPen(QPen(QBrush(rim), 0.5));
    QTransform shrink;
    shrink.translate(r.center().x(), r.center().y());
    shrink.scale((r.width() - 1.2) / std::max<qreal>(1, r.width()),
                 (r.height() - 1.2) / std::max<qreal>(1, r.height()));
    shrink.translate(-r.center().x(), -r.center().y());
    p.drawPath(shrink.map(shape));
    p.restore();
}
} // namespace

void paint(QPainter& p, const QPainterPath& shape, bool interactive)
{
    // The hairlines reach half a line past the shape.
    const QRectF area = shape.boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    PaintCache::draw(p, area,
                     QStringLiteral("glass %1 %2 %3")
                         .arg(shapeKey(shape), interactive ? QStringLiteral("i") : QStringLiteral("-"),
                              SystemColors::isDark() ? QStringLiteral("dark") : QStringLiteral("light")),
                     [&](QPainter& q) { paintStraight(q, shape, interactive); });
}

} // namespace tidora::Glass
