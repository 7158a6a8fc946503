// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AppIcon.h"

#include "ui/Shapes.h"
#include "ui/Symbols.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace tidora::test {

// Paints a 256 by 256 picture in memory, a rounded tile whose gradient runs from a lighter shade
// down to the plain colour with a white symbol on top, and returns it encoded as icns bytes.
QByteArray appIcon(const QColor& colour, const QString& symbol)
{
    constexpr int kSide = 256;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter, so drawing is complete before the image is encoded.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(12, 12, kSide - 24, kSide - 24);
        QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
        fill.setColorAt(0, colour.lighter(125));
        fill.setColorAt(1, colour);
        p.fillPath(Shapes::rounded(tile, 52), fill);
        // The tile is 232 wide, so each side loses 55.68 and the symbol gets a square of about
        // 120.6.
        const qreal inset = tile.width() * 0.24;
        Symbols::paint(p, tile.adjusted(inset, inset, -inset, -inset), symbol, QBrush(Qt::white));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "icns");
    writer.write(image);
    return data;
}

} // namespace tidora::test
