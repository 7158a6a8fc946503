// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PaintCache.h"

#include <QCache>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace tidora::PaintCache {

namespace {
// Kilobytes of pictures kept: a window's worth of cards, rows and buttons several times over.
constexpr qsizetype kBudgetKb = 48 * 1024;
// A larger picture is drawn straight: a card that holds a long list is mostly scrolled out of view,
// and drawing it whole for the picture would cost more than drawing the part in view each time.
constexpr qsizetype kLargestKb = 1024;

int g_drawn = 0;
int g_straight = 0;

// The screen's pixel ratio, or a whole one (a picture drawn at twice the size). Any other scale is
// a layer growing or shrinking: its scale, and so the picture, changes every frame.
bool isPixelRatio(const QPainter& p, qreal scale)
{
    return (p.device() && scale == p.device()->devicePixelRatio()) || scale == qApp->devicePixelRatio() ||
           (scale >= 1 && scale == std::floor(scale));
}

QCache<QString, QImage>& pictures()
{
    static QCache<QString, QImage> cache(kBudgetKb);
    return cache;
}
} // namespace

Straight::Straight()
{
    ++g_straight;
}

Straight::~Straight()
{
    --g_straight;
}

int picturesDrawn()
{
    return g_drawn;
}

QString number(double value)
{
    return QString::number(std::lround(value * 1000));
}

QString colour(const QColor& colour)
{
    return QLatin1Char('#') + QString::number(quint64(colour.rgba64()), 16);
}

void draw(QPainter& p, const QRectF& rect, const QString& key, const std::function<void(QPainter&)>& paint)
{
    const QTransform device = p.deviceTransform();
    if (g_straight > 0 || rect.isEmpty() || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        device.type() > QTransform::TxScale || device.m11() != device.m22() || !isPixelRatio(p, device.m11())) {
        paint(p);
        return;
    }
    // The picture covers the whole pixels the drawing touches; where it starts inside the first one
    // is part of the key, so the drawing lands on the same subpixels as it would straight.
    const QRectF onDevice = device.mapRect(rect);
    const QRect pixels(QPoint(int(std::floor(onDevice.left())), int(std::floor(onDevice.top()))),
                       QPoint(int(std::ceil(onDevice.right())) - 1, int(std::ceil(onDevice.bottom())) - 1));
    if (pixels.isEmpty() || qsizetype(pixels.width()) * pixels.height() * 4 / 1024 > kLargestKb) {
        paint(p);
        return;
    }
    const QPointF within = onDevice.topLeft() - QPointF(pixels.topLeft());
    const QString full = key + QStringLiteral(" |%1x%2 +%3,%4 @%5 h%6")
                                   .arg(number(rect.width()), number(rect.height()), number(within.x()),
                                        number(within.y()), number(device.m11()))
                                   .arg(int(p.renderHints()));
    QImage* picture = pictures().object(full);
    if (!picture) {
        ++g_drawn;
        picture = new QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        picture->fill(Qt::transparent);
        {
            QPainter q(picture);
            q.setRenderHints(p.renderHints());
            q.setTransform(device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
            paint(q);
        }
        const qsizetype cost = std::max<qsizetype>(1, picture->sizeInBytes() / 1024);
        if (!pictures().insert(full, picture, cost)) {
            // Too large for the cache after all: it went; draw straight.
            paint(p);
            return;
        }
    }
    p.save();
    // Unscaled and whole-pixel placed, the copy takes the engine's plain blending path.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(device.inverted().mapRect(QRectF(pixels)), *picture, QRectF(picture->rect()));
    p.restore();
}

} // namespace tidora::PaintCache
