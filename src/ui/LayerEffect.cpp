// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LayerEffect.h"

#include "ui/AnimatedValue.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/PaintCache.h"

#include <QBackingStore>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <optional>

namespace tidora {

namespace {
constexpr int kShimmerPeriodMs = 1400;

// Adds `delta` to every channel and mixes towards grey for saturation below 1.
void adjust(QImage& img, qreal delta, qreal saturation)
{
    const int add = int(std::lround(delta * 255));
    for (int y = 0; y < img.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = px[x];
            const int a = qAlpha(c);
            if (a == 0)
                continue;
            qreal r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (saturation != 1) {
                const qreal l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
                r = l + (r - l) * saturation;
                g = l + (g - l) * saturation;
                b = l + (b - l) * saturation;
            }
            // Premultiplied: the brightness shift scales with coverage.
            const int shift = add * a / 255;
            auto clampTo = [a](qreal v) { return std::clamp(int(std::lround(v)), 0, a); };
            px[x] = qRgba(clampTo(r + shift), clampTo(g + shift), clampTo(b + shift), a);
        }
    }
}
} // namespace

LayerEffect::LayerEffect(QObject* parent) : QGraphicsEffect(parent)
{
    // Nothing to add yet: see changed().
    setEnabled(false);
}

LayerEffect* LayerEffect::of(QWidget* widget)
{
    if (auto* existing = qobject_cast<LayerEffect*>(widget->graphicsEffect()))
        return existing;
    auto* effect = new LayerEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

void LayerEffect::fadeIn(QWidget* widget, int durationMs)
{
    auto* fade = new AnimatedValue(0, widget);
    QObject::connect(fade, &AnimatedValue::changed, widget, [widget](qreal v) { of(widget)->setOpacity(v); });
    QObject::connect(fade, &AnimatedValue::finished, fade, &QObject::deleteLater);
    fade->animateTo(1, durationMs, QEasingCurve::OutCubic);
}

void LayerEffect::setShadows(const QList<ShadowLayer>& shadows, bool moving)
{
    m_shadows = shadows;
    m_shadowsMoving = moving;
    changed(true);
}

void LayerEffect::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    changed(true);
}

void LayerEffect::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    changed(false);
}

void LayerEffect::setBrightness(qreal delta)
{
    if (delta == m_brightness)
        return;
    m_brightness = delta;
    changed(false);
}

void LayerEffect::setSaturation(qreal saturation)
{
    if (saturation == m_saturation)
        return;
    m_saturation = saturation;
    changed(false);
}

void LayerEffect::setEntrance(qreal opacity, qreal dy)
{
    if (opacity == m_entranceOpacity && dy == m_entranceDy)
        return;
    m_entranceOpacity = opacity;
    m_entranceDy = dy;
    changed(true);
}

void LayerEffect::setOffset(QPointF offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    changed(true);
}

qreal LayerEffect::shimmerBandWidth(qreal width)
{
    return std::max(0.45 * width, 40.0);
}

void LayerEffect::setShimmer(bool active)
{
    if (active == m_shimmer)
        return;
    m_shimmer = active;
    if (m_sweep) {
        m_sweep->stop();
        m_sweep->deleteLater();
    }
    m_shimmerPhase = 0.5;
    auto* view = qobject_cast<QWidget*>(parent());
    if (active && view && Motion::enabled()) {
        auto* sweep = new Loop(view, kShimmerPeriodMs);
        connect(sweep, &Loop::advanced, this, [this](qreal phase) {
            m_shimmerPhase = phase;
            update();
        });
        m_sweep = sweep;
        sweep->start(0);
    }
    changed(false);
}

bool LayerEffect::isIdle() const
{
    return m_shadows.isEmpty() && m_scale == 1 && m_opacity == 1 && m_entranceOpacity == 1 && m_entranceDy == 0 &&
           m_offset.isNull() && m_brightness == 0 && m_saturation == 1 && !m_shimmer;
}

void LayerEffect::changed(bool boundsToo)
{
    // An idle layer steps aside: the view then draws straight into the window, and a child that
    // repaints (a spinner, a breathing halo) no longer makes the whole view render into a pixmap.
    const bool needed = !isIdle();
    if (needed != isEnabled())
        setEnabled(needed);
    if (!needed)
        m_picture = QPixmap();
    if (boundsToo)
        updateBoundingRect();
    update();
}

QRectF LayerEffect::boundingRectFor(const QRectF& rect) const
{
    // `rect` may be in the parent's coordinates while the shadows are in the widget's own: work out
    // how far they reach past the widget and grow `rect` by as much.
    const QRectF local = sourceBoundingRect(Qt::LogicalCoordinates);
    QRectF reach = local;
    for (const ShadowLayer& s : m_shadows) {
        const qreal r = s.shadow.reach();
        reach = reach.united(s.rect.adjusted(-r, -r, r, r));
    }
    QRectF out = rect.adjusted(reach.left() - local.left(), reach.top() - local.top(), reach.right() - local.right(),
                               reach.bottom() - local.bottom());
    if (m_scale > 1) {
        const QPointF c = rect.center();
        out = QRectF(c + (out.topLeft() - c) * m_scale, c + (out.bottomRight() - c) * m_scale);
    }
    if (m_entranceDy != 0)
        out = out.united(out.translated(0, m_entranceDy));
    if (!m_offset.isNull())
        out = out.united(out.translated(m_offset));
    return out.adjusted(-1, -1, 1, 1);
}

QTransform LayerEffect::layerTransform(const QRectF& bounds, qreal dpr) const
{
    QTransform t;
    QPointF shift(m_offset.x(), m_offset.y() + m_entranceDy);
    if (m_scale == 1) {
        // Whole device pixels: the picture is then copied, not resampled, and the shadows and
        // outlines drawn inside it keep their kept pictures while the layer slides or rises.
        shift = QPointF(std::round(shift.x() * dpr) / dpr, std::round(shift.y() * dpr) / dpr);
    }
    t.translate(shift.x(), shift.y());
    if (m_scale != 1) {
        const QPointF c = bounds.center();
        t.translate(c.x(), c.y());
        t.scale(m_scale, m_scale);
        t.translate(-c.x(), -c.y());
    }
    return t;
}

QPixmap LayerEffect::exposedPart(QPainter* painter, const QRectF& bounds, QPoint* offset)
{
    auto* view = qobject_cast<QWidget*>(parent());
    const qreal dpr = painter->device()->devicePixelRatio();
    // Qt keeps its own reference to the last whole picture until something in the view is marked
    // for repainting. While it does, the view has not changed: a fade, a slide or a rise of this
    // layer, or of a layer around it, copies the picture again instead of drawing the view anew.
    // A view out of a shown window never marks anything (its changes would go unnoticed): it is
    // drawn afresh every time.
    const bool marksRepaints = view && view->isVisible() && view->window()->backingStore();
    if (marksRepaints && !m_picture.isNull() && !m_picture.isDetached() && m_picture.devicePixelRatio() == dpr &&
        QRectF(QPointF(m_pictureOffset), m_picture.deviceIndependentSize()).contains(bounds)) {
        *offset = m_pictureOffset;
        return m_picture;
    }
    m_picture = QPixmap();
    // Only what can land in the exposed area: a tall card in a scrolled list, or a pane repainted
    // a batch of rows at a time, would otherwise be drawn whole into a fresh picture every time.
    const QPaintEngine* engine = painter->paintEngine();
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    if (view && !clip.isEmpty()) {
        const QTransform toDevice = layerTransform(bounds, dpr) * painter->deviceTransform();
        const QRectF exposed = toDevice.inverted().mapRect(QRectF(clip.boundingRect()));
        const QRect need = exposed.toAlignedRect().adjusted(-2, -2, 2, 2) & view->rect();
        if (need.isEmpty())
            return {};
        if (need != view->rect()) {
            QPixmap pm(need.size() * dpr);
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::transparent);
            ++m_viewRenders;
            view->render(&pm, QPoint(), QRegion(need), QWidget::DrawChildren);
            *offset = need.topLeft();
            return pm;
        }
    }
    ++m_viewRenders;
    QPixmap whole = sourcePixmap(Qt::LogicalCoordinates, offset, QGraphicsEffect::NoPad);
    if (marksRepaints) {
        m_picture = whole;
        m_pictureOffset = *offset;
    }
    return whole;
}

void LayerEffect::draw(QPainter* painter)
{
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
    auto paintShadows = [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        std::optional<PaintCache::Straight> straight;
        if (m_shadowsMoving)
            straight.emplace();
        for (const ShadowLayer& s : m_shadows)
            s.shadow.paint(p, s.rect, s.radius);
        p.restore();
    };
    // Always through a pixmap: drawing the source straight through lands at the wrong offset when
    // the window is rendered with QWidget::render (screenshots), and a pixmap costs little here.
    const qreal opacity = m_opacity * m_entranceOpacity;
    // A view not laid out yet has nothing to draw, and Qt cannot paint it into a pixmap.
    if (opacity <= 0 || bounds.toAlignedRect().isEmpty())
        return;
    QPoint offset;
    QPixmap pm = exposedPart(painter, bounds, &offset);
    if (pm.isNull())
        return;
    if (m_brightness != 0 || m_saturation != 1 || m_shimmer) {
        QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_brightness != 0 || m_saturation != 1)
            adjust(img, m_brightness, m_saturation);
        if (m_shimmer) {
            // The band shows only where the view drew something: inside the glyphs of a text.
            const qreal w = bounds.width();
            const qreal band = shimmerBandWidth(w);
            const qreal centre = -band / 2 + (w + band) * m_shimmerPhase;
            const QColor c = QColor::fromRgbF(0.62f, 0.56f, 1.0f);
            QColor clear = c;
            clear.setAlpha(0);
            QPainter bp(&img);
            bp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            const qreal left = centre - band / 2 - (offset.x() - bounds.left());
            QLinearGradient g(left, 0, left + band, 0);
            g.setColorAt(0, clear);
            g.setColorAt(0.5, c);
            g.setColorAt(1, clear);
            bp.fillRect(QRectF(left, 0, band, img.height()), g);
        }
        pm = QPixmap::fromImage(img);
    }
    painter->save();
    painter->setOpacity(painter->opacity() * opacity);
    painter->setTransform(layerTransform(bounds, painter->device()->devicePixelRatio()), true);
    if (m_scale != 1)
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintShadows(*painter);
    painter->drawPixmap(offset, pm);
    painter->restore();
}

} // namespace tidora
