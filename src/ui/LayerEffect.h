// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Shadow.h"

#include <QGraphicsEffect>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTransform>

class QWidget;

namespace tidora {

class Loop;

/// What a view's layer adds around and over its own drawing: shadows that reach past the view's
/// bounds, a scale about its centre, opacity, a shift, brightness and saturation, the entrance
/// fade-and-rise and the shimmer band through its opaque pixels. The view is drawn into a pixmap
/// first, but only while there is something to add: an idle layer is switched off. Main thread;
/// owned by the widget it is installed on.
class LayerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    struct ShadowLayer {
        QRectF rect; ///< in the widget's coordinates
        qreal radius = 0;
        Shadow shadow;
    };

    explicit LayerEffect(QObject* parent = nullptr);
    /// The widget's layer, installed on first use.
    static LayerEffect* of(QWidget* widget);
    /// Fades the widget's layer in from nothing over `durationMs` (ease-out); the widget keeps its
    /// space from the first frame.
    static void fadeIn(QWidget* widget, int durationMs);

    /// `moving`: the shadows change every frame (a hover easing in), so they are drawn straight
    /// rather than kept as a picture per frame.
    void setShadows(const QList<ShadowLayer>& shadows, bool moving = false);
    void setScale(qreal scale);
    void setOpacity(qreal opacity);
    void setBrightness(qreal delta);
    void setSaturation(qreal saturation);
    /// The entrance's own opacity and downward shift, kept apart from the view's own.
    void setEntrance(qreal opacity, qreal dy);
    /// Draws the layer moved by `offset`; the view keeps its place in the layout.
    void setOffset(QPointF offset);
    /// A light violet band sweeping left to right through the drawn pixels, every 1.4 s.
    void setShimmer(bool active);

    qreal scale() const { return m_scale; }
    qreal opacity() const { return m_opacity; }
    qreal brightness() const { return m_brightness; }
    qreal saturation() const { return m_saturation; }
    bool shimmer() const { return m_shimmer; }
    /// Nothing to add: the view would draw exactly the same without its layer.
    bool isIdle() const;
    qreal entranceOpacity() const { return m_entranceOpacity; }
    qreal entranceOffset() const { return m_entranceDy; }
    QPointF offset() const { return m_offset; }
    QList<ShadowLayer> shadows() const { return m_shadows; }
    /// The band's width and its centre's travel across a view `width` wide.
    static qreal shimmerBandWidth(qreal width);
    /// How many times the view has been drawn into the layer's picture.
    int viewRenders() const { return m_viewRenders; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    QTransform layerTransform(const QRectF& bounds, qreal dpr) const;
    QPixmap exposedPart(QPainter* painter, const QRectF& bounds, QPoint* offset);
    void changed(bool boundsToo);

    QList<ShadowLayer> m_shadows;
    bool m_shadowsMoving = false;
    qreal m_scale = 1;
    qreal m_opacity = 1;
    qreal m_brightness = 0;
    qreal m_saturation = 1;
    qreal m_entranceOpacity = 1;
    qreal m_entranceDy = 0;
    QPointF m_offset;
    bool m_shimmer = false;
    qreal m_shimmerPhase = 0.5;
    QPointer<Loop> m_sweep;
    // The view's last whole picture; see exposedPart().
    QPixmap m_picture;
    QPoint m_pictureOffset;
    int m_viewRenders = 0;
};

} // namespace tidora
