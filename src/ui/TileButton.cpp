// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TileButton.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/PaintCache.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

namespace {
// Draws a card that reacts to the pointer through two animated amounts, hover and press. The
// shadow and the scale go to the widget's LayerEffect in refreshLayer, while paintEvent draws the
// plate itself: fill, tinted wash and rim. Changes of press state, the end of a hover animation
// and a resize all lead to refreshLayer, which also schedules a repaint. Both halves check whether
// the hover is still running, so pictures are kept only once it has settled.
constexpr qreal kRadius = 20;

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}
} // namespace

TileButton::TileButton(const QColor& tint, QWidget* parent)
    : Pressable(Kind::button, parent), m_tint(tint), m_body(new QVBoxLayout(this))
{
    m_body->setContentsMargins(0, 0, 0, 0);
    setFocusRadius(kRadius);
    setHoverSpring(Spring{0.18, 1.0});
    setPressSpring(Spring{0.12, 1.0});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(this, &Pressable::pressStateChanged, this, &TileButton::refreshLayer);
    // Settled: the shadow and the plate are kept as pictures again.
    connect(hoverValue(), &AnimatedValue::finished, this, &TileButton::refreshLayer);
}

QSize TileButton::sizeHint() const
{
    // The content laid out in the body decides the size; the tile adds no margins of its own.
    return m_body->sizeHint();
}

QSize TileButton::minimumSizeHint() const
{
    return m_body->minimumSize();
}

void TileButton::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

qreal TileButton::currentScale() const
{
    // Pressing wins over hovering.
    return lerp(lerp(1.0, 1.008, hoverAmount()), 0.985, pressAmount());
}

qreal TileButton::washOpacity() const
{
    return lerp(0.07, 0.13, hoverAmount());
}

void TileButton::refreshLayer()
{
    const qreal h = hoverAmount();
    const Shadow shadow{QColor::fromRgbF(0, 0, 0, float(lerp(0.04, 0.10, h))), lerp(3, 12, h),
                        QPointF(0, lerp(1, 6, h))};
    LayerEffect* layer = LayerEffect::of(this);
    // The shadow is built from the current rectangle, which is why a resize has to come through
    // here as well. The last argument tells the layer that the hover is still moving; the call
    // made when the animation finishes passes false.
    layer->setShadows({{QRectF(rect()), kRadius, shadow}}, hoverValue()->isRunning());
    layer->setScale(currentScale());
    update();
}

void TileButton::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    refreshLayer();
}

void TileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const qreal h = hoverAmount();
    const QColor fill = SystemColors::background();
    const QColor washTop = Palette::withOpacity(m_tint, washOpacity());
    const QColor washEnd = Palette::withOpacity(m_tint, 0);
    // The rim goes from the separator colour to the tint as the hover grows. The amount is clamped
    // because QColor::fromRgbF accepts only components from 0 to 1.
    const QColor rim = mix(Palette::withOpacity(SystemColors::separator(), 0.6), Palette::withOpacity(m_tint, 0.45),
                           std::clamp<qreal>(h, 0, 1));
    const qreal rimWidth = lerp(0.5, 1.0, h);
    // Besides the rectangle, the drawing depends on fill, washTop, washEnd, rim and rimWidth, and
    // the key below names all five. Anything else that comes to affect the plate must join the
    // key, or a picture kept for other values could be shown.
    const auto plate = [&](QPainter& q) {
        const QPainterPath shape = Shapes::rounded(r, kRadius);
        q.fillPath(shape, fill);
        QLinearGradient wash(r.topLeft(), r.bottomRight());
        wash.setColorAt(0, washTop);
        wash.setColorAt(1, washEnd);
        q.fillPath(shape, wash);
        Shapes::strokeInside(q, r, kRadius, rim, rimWidth);
    };
    // While the hover moves, every frame's plate differs: a kept picture of each would cost more
    // than drawing it.
    if (hoverValue()->isRunning()) {
        const PaintCache::Straight straight;
        plate(p);
        return;
    }
    // At rest the plate is the same picture until the colours change.
    PaintCache::draw(p, r,
                     QStringLiteral("tile %1 %2 %3 %4 %5")
                         .arg(PaintCache::colour(fill), PaintCache::colour(washTop), PaintCache::colour(washEnd),
                              PaintCache::colour(rim), PaintCache::number(rimWidth)),
                     plate);
}

} // namespace tidora
