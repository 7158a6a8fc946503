// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Symbols.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace tidora::Symbols {

namespace {
QString resource(const QString& name, Weight weight)
{
    return QStringLiteral(":/symbols/%1/%2.svg")
        .arg(weight == Weight::bold ? QStringLiteral("bold") : QStringLiteral("regular"), name);
}

// The SVG text of a symbol (or of the fallback), read once.
const QByteArray& svgText(const QString& name, Weight weight)
{
    static QHash<QString, QByteArray> texts;
    const QString key = resource(name, weight);
    auto it = texts.find(key);
    if (it == texts.end()) {
        QFile f(QFile::exists(key) ? key : resource(QStringLiteral("_fallback"), weight));
        QByteArray data;
        if (f.open(QIODevice::ReadOnly))
            data = f.readAll();
        it = texts.insert(key, data);
    }
    return *it;
}

QImage render(const QString& name, int px, const QColor& solid, Weight weight)
{
    QByteArray svg = svgText(name, weight);
    // The icons fill with currentColor; an opaque colour goes in the text, its alpha on the painter.
    svg.replace("currentColor", solid.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(solid.alphaF());
    renderer.render(&p, QRectF(0, 0, px, px));
    return img;
}
} // namespace

bool has(const QString& name)
{
    return QFile::exists(resource(name, Weight::regular));
}

QStringList names()
{
    QStringList out;
    const QDir dir(QStringLiteral(":/symbols/regular"));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const QString n = file.chopped(4);
        if (n != QLatin1String("_fallback"))
            out << n;
    }
    return out;
}

qreal side(qreal points)
{
    return points * 1.2;
}

Weight weightFor(int fontWeight)
{
    return fontWeight >= QFont::DemiBold ? Weight::bold : Weight::regular;
}

QImage image(const QString& name, qreal side, const QBrush& brush, qreal dpr, Weight weight)
{
    const int px = std::max(1, int(std::lround(side * dpr)));
    const bool solid = brush.style() == Qt::SolidPattern;
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(name).arg(px).arg(int(weight)).arg(solid ? brush.color().rgba() : 0u);
    static QCache<QString, QImage> cache(256);
    QImage out;
    if (solid) {
        if (QImage* hit = cache.object(key)) {
            out = *hit;
        } else {
            out = render(name, px, brush.color(), weight);
            cache.insert(key, new QImage(out));
        }
    } else {
        // Gradients: draw the shape opaque, then keep the brush where the shape is.
        out = render(name, px, Qt::black, weight);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.scale(dpr, dpr);
        p.fillRect(QRectF(0, 0, side, side), brush);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

void paint(QPainter& p, const QRectF& box, const QString& name, const QBrush& brush, Weight weight)
{
    const qreal s = std::min(box.width(), box.height());
    if (s <= 0)
        return;
    // Render at the scale that reaches the device (pixel ratio, a scaled layer, an offscreen render),
    // so the symbol stays sharp.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const qreal scale = std::max<qreal>(1.0, std::sqrt(std::abs(p.deviceTransform().determinant())) / dpr);
    QBrush local = brush;
    if (brush.style() != Qt::SolidPattern) {
        // A gradient given in the painter's coordinates: move it into the square's.
        QTransform t = brush.transform();
        t.translate(-(box.center().x() - s / 2), -(box.center().y() - s / 2));
        local.setTransform(t);
    }
    const QImage img = image(name, s, local, dpr * scale, weight);
    p.drawImage(QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s), img);
}

QIcon icon(const QString& name, const QColor& color, Weight weight)
{
    QIcon out;
    for (int side : {16, 32, 64})
        out.addPixmap(QPixmap::fromImage(image(name, side, color, 1.0, weight)));
    return out;
}

} // namespace tidora::Symbols
