// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Shadow.h"

#include "ui/PaintCache.h"
#include "ui/Shapes.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

namespace tidora {

namespace {

// One pass of a box blur of the alpha channel along rows (or columns when `vertical`).
void boxBlur(QImage& img, int radius, bool vertical)
{
    if (radius <= 0)
        return;
    const int w = img.width(), h = img.height();
    const int lines = vertical ? w : h, length = vertical ? h : w;
    std::vector<int> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    // One detach for the whole pass: scanLine() checks for one at every call, and this runs per pixel
    // on the first frame.
    uchar* const bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    for (int li = 0; li < lines; ++li) {
        auto at = [&](int i) -> uchar& { return vertical ? bits[i * stride + li] : bits[li * stride + i]; };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>(sum / window);
            const int out = i - radius, in = i + radius + 1;
            sum -= (out >= 0) ? line[size_t(out)] : 0;
            sum += (in < length) ? line[size_t(in)] : 0;
        }
    }
}

// The blurred alpha mask of a rounded rectangle, padded by three sigma on every side.
QImage blurredMask(const QSizeF& size, qreal radius, qreal blur, qreal dpr)
{
    const qreal sigma = blur / 2 * dpr;
    const int pad = int(std::ceil(sigma * 3)) + 1;
    const QSize px(int(std::ceil(size.width() * dpr)) + 2 * pad, int(std::ceil(size.height() * dpr)) + 2 * pad);
    QImage mask(px, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(Shapes::rounded(QRectF(pad, pad, size.width() * dpr, size.height() * dpr), radius * dpr));
    }
    if (sigma > 0.3) {
        // Three box passes approximate a Gaussian of this sigma.
        const int box = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
        for (int i = 0; i < 3; ++i) {
            boxBlur(mask, box, false);
            boxBlur(mask, box, true);
        }
    }
    mask.setDevicePixelRatio(dpr);
    return mask;
}

// The tinted, blurred shadow of a rounded rectangle of `size`, from the cache.
const QImage& tintedShadow(const QSizeF& size, qreal radius, qreal blur, qreal dpr, const QColor& color)
{
    const QString key = QStringLiteral("%1x%2 r%3 b%4 @%5 #%6")
                            .arg(size.width(), 0, 'f', 2)
                            .arg(size.height(), 0, 'f', 2)
                            .arg(radius, 0, 'f', 2)
                            .arg(blur, 0, 'f', 2)
                            .arg(dpr, 0, 'f', 2)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    static QCache<QString, QImage> cache(64);
    if (QImage* tinted = cache.object(key))
        return *tinted;
    const QImage mask = blurredMask(size, radius, blur, dpr);
    auto* img = new QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
    img->fill(color);
    {
        QPainter tp(img);
        tp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QImage plain = mask;
        plain.setDevicePixelRatio(1);
        tp.drawImage(0, 0, plain);
    }
    img->setDevicePixelRatio(dpr);
    cache.insert(key, img);
    return *cache.object(key);
}

} // namespace

void Shadow::paint(QPainter& p, const QRectF& rect, qreal radius) const
{
    if (!isVisible() || rect.isEmpty())
        return;
    const qreal dpr = std::clamp<qreal>(std::sqrt(std::abs(p.deviceTransform().determinant())), 1.0, 4.0);
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    // Beyond a corner's radius and the blur's reach, a side's shadow is the same all along it. So a
    // large shape's shadow is blurred once for a small one of the same corners and its middle
    // stretched: blurring a whole card took the main thread hundreds of milliseconds on a busy
    // machine, and the picture is the same for every size.
    const int corner = int(std::ceil((r + blur * 1.5) * dpr)) + 1;
    constexpr int kMiddle = 2;
    const qreal small = qreal(2 * corner + kMiddle) / dpr;
    if (rect.width() <= small + 1 || rect.height() <= small + 1) {
        const QImage& tinted = tintedShadow(rect.size(), radius, blur, dpr, color);
        const qreal pad = (tinted.width() / dpr - rect.width()) / 2;
        p.drawImage(QPointF(rect.left() - pad + offset.x(), rect.top() - pad + offset.y()), tinted);
        return;
    }
    const QImage& tinted = tintedShadow(QSizeF(small, small), r, blur, dpr, color);
    const qreal padPx = (tinted.width() - (2 * corner + kMiddle)) / 2.0;
    const qreal edge = padPx + corner; // pixels of the picture on each side of the middle
    const QRectF out = rect.translated(offset).adjusted(-padPx / dpr, -padPx / dpr, padPx / dpr, padPx / dpr);
    const qreal xs[4] = {out.left(), out.left() + edge / dpr, out.right() - edge / dpr, out.right()};
    const qreal ys[4] = {out.top(), out.top() + edge / dpr, out.bottom() - edge / dpr, out.bottom()};
    const qreal full = tinted.width();
    const qreal sx[4] = {0, edge, full - edge, full};
    const qreal sy[4] = {0, edge, full - edge, full};
    // The stretched pieces are scaled drawings, each handed to the engine's pool thread: the whole
    // shadow at this size is kept as one picture instead.
    PaintCache::draw(p, out,
                     QStringLiteral("shadow r%1 b%2 %3")
                         .arg(PaintCache::number(r), PaintCache::number(blur), PaintCache::colour(color)),
                     [&](QPainter& q) {
                         for (int i = 0; i < 3; ++i)
                             for (int j = 0; j < 3; ++j)
                                 q.drawImage(QRectF(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1])), tinted,
                                             QRectF(QPointF(sx[i], sy[j]), QPointF(sx[i + 1], sy[j + 1])));
                     });
}

} // namespace tidora
