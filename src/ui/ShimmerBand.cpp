// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShimmerBand.h"

#include "ui/LayerEffect.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/MotionSwitch.h"

#include <QLinearGradient>
#include <QPainter>

namespace tidora {

ShimmerBand::ShimmerBand(QWidget* parent) : QWidget(parent), m_sweep(new Loop(this, kPeriodMs))
{
    connect(m_sweep, &Loop::advanced, this, [this](qreal phase) {
        m_phase = phase;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Stands still in the middle when motion goes off, sweeps from the start when it comes back.
    connect(&MotionSwitch::shared(), &MotionSwitch::changed, this, [this] {
        restart();
        update();
    });
}

qreal ShimmerBand::bandWidth(qreal width)
{
    return LayerEffect::shimmerBandWidth(width);
}

qreal ShimmerBand::bandCentre(qreal width, double phase)
{
    const qreal w = bandWidth(width);
    return -w / 2 + (width + w) * phase;
}

void ShimmerBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    restart();
}

void ShimmerBand::restart()
{
    if (!Motion::enabled()) {
        m_sweep->stop();
        m_phase = 0.5;
        return;
    }
    m_phase = 0;
    m_sweep->start(0);
}

void ShimmerBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const qreal w = bandWidth(width());
    const qreal centre = bandCentre(width(), m_phase);
    const QColor c = QColor::fromRgbF(0.62f, 0.56f, 1.0f);
    QColor clear = c;
    clear.setAlpha(0);
    QLinearGradient g(centre - w / 2, 0, centre + w / 2, 0);
    g.setColorAt(0, clear);
    g.setColorAt(0.5, c);
    g.setColorAt(1, clear);
    p.fillRect(QRectF(centre - w / 2, 0, w, height()), g);
}

void shimmering(QWidget* view, bool active)
{
    auto* layer = qobject_cast<LayerEffect*>(view->graphicsEffect());
    if (!active && !layer)
        return;
    LayerEffect::of(view)->setShimmer(active);
    // Off, the view must look exactly as without the effect: drop a layer that has nothing left to do.
    if (!active && layer->isIdle())
        view->setGraphicsEffect(nullptr);
}

} // namespace tidora
