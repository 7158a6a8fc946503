// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GradientProgressBar.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kSheen = 90;
constexpr int kSheenPeriodMs = 2200;
} // namespace

// The drawn value starts at 0, not at `value`, so the first show has something to grow from.
GradientProgressBar::GradientProgressBar(double value, qreal height, const QList<QColor>& colors, QWidget* parent)
    : QWidget(parent), m_value(value), m_height(height), m_colors(colors), m_shown(new AnimatedValue(0, this)),
      m_layer(LayerEffect::of(this))
{
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_shown, &AnimatedValue::changed, this, [this] {
        refreshShadow();
        update();
    });
}

qreal GradientProgressBar::fillWidth(qreal width, qreal height, double shown)
{
    // NaN is caught first because `std::clamp` would pass it through. The fill is never narrower
    // than the bar is high, which keeps its ends round: at 200 by 8, a value of 0.02 gives 4 and
    // is raised to 8, while 0.5 gives 100.
    const double clamped = std::isnan(shown) ? 0.0 : std::clamp(shown, 0.0, 1.0);
    return std::max(height, clamped * width);
}

qreal GradientProgressBar::sheenOffset(qreal width, double phase)
{
    // The run starts and ends out of sight: in a bar 200 wide the left edge goes from -90 through
    // 100 at half phase to 290.
    return -kSheen + (width + 2 * kSheen) * phase;
}

double GradientProgressBar::shown() const
{
    return m_shown->value();
}

QSize GradientProgressBar::sizeHint() const
{
    return QSize(200, int(std::ceil(m_height)));
}

void GradientProgressBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    // Before the first show the value is only stored; `showEvent` then animates to the latest one.
    if (m_appeared)
        m_shown->animateTo(value, Spring{0.6, 1.0});
}

void GradientProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget is shown again after being hidden; the flag keeps the growth and the loop to the
    // first time.
    if (m_appeared)
        return;
    m_appeared = true;
    m_shown->animateTo(m_value, Spring{0.7, 1.0}, 150);
    // Without motion no loop exists and the phase stays 0, which puts the sheen at -90, where
    // `paintEvent` skips it.
    if (Motion::enabled()) {
        m_sheen = new Loop(this, kSheenPeriodMs);
        connect(m_sheen, &Loop::advanced, this, [this](qreal phase) {
            m_sheenPhase = phase;
            update();
        });
        m_sheen->start(0);
    }
}

void GradientProgressBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshShadow();
}

// The shadow lies under the fill, not the whole bar, so it is renewed both when the drawn value
// moves and when the width changes.
void GradientProgressBar::refreshShadow()
{
    const QColor last = m_colors.isEmpty() ? SystemColors::purple() : m_colors.last();
    const qreal w = fillWidth(width(), m_height, m_shown->value());
    m_layer->setShadows(
        {{QRectF(0, 0, w, m_height), m_height / 2, Shadow{Palette::withOpacity(last, 0.45), 6, QPointF(0, 2)}}});
}

void GradientProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    p.fillPath(Shapes::capsule(QRectF(0, 0, w, m_height)), Palette::withOpacity(SystemColors::primary(), 0.08));
    const QRectF fill(0, 0, fillWidth(w, m_height, m_shown->value()), m_height);
    const QPainterPath shape = Shapes::capsule(fill);
    if (!m_colors.isEmpty()) {
        QLinearGradient g(fill.topLeft(), fill.topRight());
        for (int i = 0; i < m_colors.size(); ++i)
            g.setColorAt(m_colors.size() == 1 ? 0 : qreal(i) / (m_colors.size() - 1), m_colors[i]);
        p.fillPath(shape, g);
    }
    // The sheen runs across the whole bar but shows only inside the fill, brightening it.
    const qreal x = sheenOffset(w, m_sheenPhase);
    // Skipped while the band lies wholly outside the fill: with a fill of 100, a sheen starting at
    // 100 is not drawn.
    if (x < fill.right() && x + kSheen > 0) {
        p.save();
        p.setClipPath(shape);
        // Plus adds the white to the colours already there; the clip keeps it off the rest of the
        // track, and `restore` ends both.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        QLinearGradient sheen(QPointF(x, 0), QPointF(x + kSheen, 0));
        sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0));
        sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.55f));
        sheen.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        p.fillRect(QRectF(x, 0, kSheen, m_height), sheen);
        p.restore();
    }
}

} // namespace tidora
