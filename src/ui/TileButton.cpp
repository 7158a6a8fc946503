#include "ui/TileButton.h"

#include "ui/AnimatedValue.h"
#include "ui/FocusRing.h"
#include "ui/LayerEffect.h"
#include "ui/PaintCache.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tidora {

namespace {
constexpr qreal kRadius = 20;

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}
} // namespace

TileButton::TileButton(const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), m_tint(tint), m_body(new QVBoxLayout(this)), m_hover(new AnimatedValue(0, this)),
      m_press(new AnimatedValue(0, this))
{
    m_body->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    FocusRing::setRadius(this, kRadius);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_hover, &AnimatedValue::changed, this, &TileButton::refreshLayer);
    connect(m_press, &AnimatedValue::changed, this, &TileButton::refreshLayer);
    // Settled: the shadow and the plate are kept as pictures again.
    connect(m_hover, &AnimatedValue::finished, this, &TileButton::refreshLayer);
    connect(this, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1, Spring{0.12, 1.0}); });
    connect(this, &QAbstractButton::released, this, [this] { m_press->animateTo(0, Spring{0.12, 1.0}); });
}

QSize TileButton::sizeHint() const
{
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
    return lerp(lerp(1.0, 1.008, m_hover->value()), 0.985, m_press->value());
}

qreal TileButton::washOpacity() const
{
    return lerp(0.07, 0.13, m_hover->value());
}

void TileButton::refreshLayer()
{
    const qreal h = m_hover->value();
    const Shadow shadow{QColor::fromRgbF(0, 0, 0, float(lerp(0.04, 0.10, h))), lerp(3, 12, h),
                        QPointF(0, lerp(1, 6, h))};
    LayerEffect* layer = LayerEffect::of(this);
    layer->setShadows({{QRectF(rect()), kRadius, shadow}}, m_hover->isRunning());
    layer->setScale(currentScale());
    update();
}

void TileButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    refreshLayer();
}

void TileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const qreal h = m_hover->value();
    const QColor fill = SystemColors::background();
    const QColor washTop = Palette::withOpacity(m_tint, washOpacity());
    const QColor washEnd = Palette::withOpacity(m_tint, 0);
    const QColor rim = mix(Palette::withOpacity(SystemColors::separator(), 0.6), Palette::withOpacity(m_tint, 0.45),
                           std::clamp<qreal>(h, 0, 1));
    const qreal rimWidth = lerp(0.5, 1.0, h);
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
    if (m_hover->isRunning()) {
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

void TileButton::enterEvent(QEnterEvent* event)
{
    m_hover->animateTo(1, Spring{0.18, 1.0});
    QAbstractButton::enterEvent(event);
}

void TileButton::leaveEvent(QEvent* event)
{
    m_hover->animateTo(0, Spring{0.18, 1.0});
    QAbstractButton::leaveEvent(event);
}

} // namespace tidora
