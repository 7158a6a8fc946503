// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashCan.h"

#include "features/trash/TrashCanGeometry.h"
#include "features/trash/TrashTone.h"
#include "ui/AnimatedValue.h"
#include "ui/Motion.h"
#include "ui/MotionSwitch.h"
#include "ui/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tidora {

namespace {
// White over the dark window (50 of 255) gains 205 per unit of opacity; black over a white card
// loses 255, so the same contrast takes four fifths of the opacity.
constexpr qreal kLightInk = 205.0 / 255.0;

// The drawing's lines and glass are white on a dark plate. On a light one white would vanish, so
// they are drawn in black with the same difference in lightness from what lies behind.
QColor ink(qreal opacity)
{
    return SystemColors::isDark() ? QColor::fromRgbF(1, 1, 1, float(opacity))
                                  : QColor::fromRgbF(0, 0, 0, float(opacity * kLightInk));
}
} // namespace

TrashCan::TrashCan(qreal level, QList<QColor> colors, qreal size, bool wiggles, QWidget* parent)
    : QWidget(parent), m_level(level), m_colors(std::move(colors)), m_size(size), m_wiggles(wiggles),
      m_shown(new AnimatedValue(0, this)), m_lid(new AnimatedValue(0, this)), m_lidTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    connect(m_shown, &AnimatedValue::changed, this, [this] { update(); });
    connect(m_lid, &AnimatedValue::changed, this, [this] { update(); });
    m_lidTimer->setSingleShot(true);
    m_lidTimer->setTimerType(Qt::PreciseTimer);
    connect(m_lidTimer, &QTimer::timeout, this, [this] { lidStep(); });
    // Without motion the lid stays shut; it starts lifting again when motion comes back.
    connect(&MotionSwitch::shared(), &MotionSwitch::changed, this, [this](bool on) {
        if (!on) {
            m_lidTimer->stop();
            m_lidOpen = false;
            m_lid->set(0);
        } else if (m_wiggles && isVisible() && !m_lidTimer->isActive()) {
            m_lidTimer->start(lidRestMs);
        }
    });
}

TrashCan::Look TrashCan::cardLook(qint64 total)
{
    Look look;
    look.level = total == 0 ? 0.0 : std::clamp(qreal(total) / 20'000'000'000.0, 0.12, 1.0);
    look.colors = total < 10'000'000'000 ? TrashTone::violet() : TrashTone::amber();
    look.wiggles = total > 0;
    return look;
}

QSize TrashCan::sizeHint() const
{
    return QSize(int(std::ceil(m_size)), int(std::ceil(m_size * 1.15)));
}

void TrashCan::setLevel(qreal level)
{
    if (qFuzzyCompare(level, m_level))
        return;
    m_level = level;
    if (m_appeared)
        m_shown->animateTo(level, Spring{1.0, 0.8});
}

void TrashCan::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    update();
}

qreal TrashCan::shownLevel() const
{
    return m_shown->value();
}

bool TrashCan::lidLoopRunning() const
{
    return m_lidTimer->isActive();
}

void TrashCan::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time it comes on screen the fill rises again from empty, after a short pause.
    m_appeared = true;
    m_shown->set(0);
    m_shown->animateTo(m_level, Spring{1.4, 0.8}, 200);
    m_lidOpen = false;
    m_lid->set(0);
    if (m_wiggles && Motion::enabled())
        m_lidTimer->start(lidRestMs);
}

void TrashCan::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_lidTimer->stop();
    m_lidOpen = false;
    m_lid->set(0);
}

void TrashCan::lidStep()
{
    m_lidOpen = !m_lidOpen;
    if (m_lidOpen) {
        m_lid->animateTo(1, Spring{0.3, 0.5});
        m_lidTimer->start(lidOpenMs);
    } else {
        m_lid->animateTo(0, Spring{0.4, 0.6});
        m_lidTimer->start(lidRestMs);
    }
}

void TrashCan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSizeF drawn(m_size, m_size * 1.15);
    const QRectF frame(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    paint(p, frame, m_shown->value(), m_colors, m_lid->value() * TrashCanGeometry::openLidAngle);
}

void TrashCan::paint(QPainter& p, const QRectF& frame, qreal level, const QList<QColor>& colors, qreal lidDegrees)
{
    namespace G = TrashCanGeometry;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath body = G::bodyPath(frame);

    QLinearGradient glass(frame.topLeft(), frame.topRight());
    glass.setColorAt(0, ink(0.14));
    glass.setColorAt(0.5, ink(0.05));
    glass.setColorAt(1, ink(0.11));
    p.fillPath(body, glass);

    const QRectF fill = G::fillRect(frame, level);
    if (fill.height() > 0 && !colors.isEmpty()) {
        // The last colour at the top, the first at the bottom.
        QLinearGradient g(fill.topLeft(), fill.bottomLeft());
        for (qsizetype i = 0; i < colors.size(); ++i)
            g.setColorAt(colors.size() == 1 ? 0 : qreal(i) / qreal(colors.size() - 1), colors[colors.size() - 1 - i]);
        p.save();
        p.setClipPath(body);
        p.setOpacity(0.92);
        p.fillRect(fill, g);
        p.restore();
    }

    p.setBrush(Qt::NoBrush);
    QPen rib(ink(0.18), 2);
    rib.setCapStyle(Qt::RoundCap);
    p.setPen(rib);
    p.drawLines(G::ribs(frame));

    QPen outline(ink(0.3), 1.2);
    outline.setCapStyle(Qt::FlatCap);
    outline.setJoinStyle(Qt::MiterJoin);
    p.setPen(outline);
    p.drawPath(body);

    p.setTransform(G::lidTransform(frame, lidDegrees), true);
    const QPainterPath plate = G::lidPlate(frame);
    p.fillPath(plate, ink(0.18));
    p.setPen(QPen(ink(0.35), 1.1));
    p.drawPath(plate);
    QPen handle(ink(0.4), 2);
    handle.setCapStyle(Qt::RoundCap);
    handle.setJoinStyle(Qt::RoundJoin);
    p.setPen(handle);
    p.drawPath(G::handle(frame));
    p.restore();
}

} // namespace tidora
