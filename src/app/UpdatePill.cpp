// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdatePill.h"

#include "app/UpdaterStore.h"
#include "core/AppPaths.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace tidora {

namespace {
// Draws the update button and animates it in, out and under the pointer. Store signals lead to
// `refresh`, which updates the tooltip and starts the presence animation; enter and leave events
// start the hover one. Both animations write a plain number, `m_presence` or `m_hoverScale`, and
// request a repaint, and `paintEvent` multiplies the two into one scale. Layout, hit test and
// painting share `capsuleRect`, so they agree in both reading directions.
constexpr qreal kHeight = 26, kPadX = 12, kPillGap = 6, kTopPad = 4, kTrailingPad = 8, kDot = 10, kDotShift = 3;
constexpr qreal kHoverScale = 1.04, kHiddenScale = 0.00001;

// Store changes: a critically damped spring with a response of 0.5 s, run until it has settled.
constexpr int kPresenceMs = 735;
// Maps linear progress to spring position. At 735 ms, w * t is about 9.24 and the remaining
// distance about 0.001, so the jump to 1 at the end is not visible. That exact 1 matters:
// `refresh` compares `m_presence` for equality and the finished handler hides the pill at 0.
qreal presenceSpring(qreal p)
{
    const qreal w = 2 * M_PI / 0.5, t = p * kPresenceMs / 1000.0;
    return p >= 1 ? 1 : 1 - std::exp(-w * t) * (1 + w * t);
}

// Hover: response 0.3 s, damping fraction 0.7, so it overshoots a little.
constexpr int kHoverMs = 470;
// The overshoot peaks at about 4.6 % of the distance: going from 1 to 1.04, the scale briefly
// reaches about 1.042. The decay factor is near 0.001 at 470 ms.
qreal hoverSpring(qreal p)
{
    const qreal zeta = 0.7, w = 2 * M_PI / 0.3, wd = w * std::sqrt(1 - zeta * zeta), t = p * kHoverMs / 1000.0;
    return p >= 1 ? 1 : 1 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta * w / wd * std::sin(wd * t));
}

// The spring is installed as a custom easing curve, so Qt interpolates between start and end
// values with it. `parent` owns the animation.
QVariantAnimation* makeSpring(QObject* parent, int ms, QEasingCurve::EasingFunction f)
{
    auto* anim = new QVariantAnimation(parent);
    anim->setDuration(ms);
    QEasingCurve curve;
    curve.setCustomType(f);
    anim->setEasingCurve(curve);
    return anim;
}

QColor rgb(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}
} // namespace

UpdatePill::UpdatePill(UpdaterStore* store, QWidget* parent)
    : Pressable(Kind::button, parent), m_store(store),
      m_fontPx(AppPaths::defaults()->value(QStringLiteral("largeText"), false).toBool() ? 12.5 * 1.15 : 12.5),
      m_presenceAnim(makeSpring(this, kPresenceMs, &presenceSpring)),
      m_hoverAnim(makeSpring(this, kHoverMs, &hoverSpring))
{
    setFont(Fonts::system(m_fontPx, QFont::DemiBold));
    setText(L("업데이트"));

    // Each frame stores the value and repaints; the widget's geometry stays the same, so
    // neighbours in a layout do not move during the animation.
    connect(m_presenceAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_presence = v.toReal();
        update();
    });
    // Hiding waits for the natural end of the way out. A `stop()` does not emit `finished`, so an
    // animation that `refresh` interrupts cannot hide a pill that is coming back.
    connect(m_presenceAnim, &QVariantAnimation::finished, this, [this] {
        if (m_presence <= 0)
            hide();
    });
    connect(m_hoverAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverScale = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_store)
            m_store->pillTapped();
    });
    if (m_store) {
        connect(m_store, &UpdaterStore::availableVersionChanged, this, &UpdatePill::refresh);
        connect(m_store, &UpdaterStore::readyToInstallChanged, this, &UpdatePill::refresh);
    }
    // Starts hidden, then lets `refresh` show the pill if the store already knows a version. This
    // comes last because `refresh` uses both the animation and its connections.
    setVisible(false);
    refresh();
}

void UpdatePill::refresh()
{
    const std::optional<QString> version = m_store ? m_store->availableVersion() : std::nullopt;
    // The tooltip is set before the early return below, so a change from available to downloaded
    // updates the words even though the pill stays where it is. While leaving, the pill keeps its
    // last text.
    if (version) {
        const QString help = m_store->readyToInstall()
                                 ? L("새 버전 %1$@을 받아 두었어요. 누르면 바로 설치하고 다시 열어요.", *version)
                                 : L("새 버전 %1$@이 있어요. 누르면 설치할 수 있어요.", *version);
        setToolTip(help);
        setAccessibleDescription(help);
    }
    const qreal target = version ? 1 : 0;
    // A running animation is judged by where it is heading, a resting one by where it stands. A
    // repeated signal therefore does not restart the movement.
    if (m_presenceAnim->state() == QAbstractAnimation::Running ? m_presenceAnim->endValue().toReal() == target
                                                               : m_presence == target)
        return;
    m_presenceAnim->stop();
    if (version)
        show();
    if (!Motion::enabled()) {
        m_presence = target;
        setVisible(version.has_value());
        update();
        return;
    }
    // Starts from the current value, so a reversal halfway, say at 0.4, continues from 0.4 without
    // a jump.
    m_presenceAnim->setStartValue(m_presence);
    m_presenceAnim->setEndValue(target);
    m_presenceAnim->start();
}

qreal UpdatePill::textWidth() const
{
    return fontMetrics().horizontalAdvance(text());
}

QSize UpdatePill::sizeHint() const
{
    // With the 12.5 px font and a text 44 px wide this is 12 + 12.5 + 6 + 44 + 12 + 8 = 94.5,
    // rounded up to 95; the height is 4 + 26 = 30. The top and trailing padding leave room for the
    // badge dot, which reaches beyond the capsule.
    const qreal w = kPadX + m_fontPx + kPillGap + textWidth() + kPadX + kTrailingPad;
    return QSize(int(std::ceil(w)), int(kTopPad + kHeight));
}

QRectF UpdatePill::capsuleRect() const
{
    const qreal w = width() - kTrailingPad;
    // The trailing padding sits on the left in right-to-left layouts.
    return QRectF(isRightToLeft() ? kTrailingPad : 0, kTopPad, w, kHeight);
}

// Clicks count inside the rounded shape, not in the padding or the cut-off corners, and not once
// the pill has fully left.
bool UpdatePill::hitButton(const QPoint& pos) const
{
    QPainterPath capsule;
    capsule.addRoundedRect(capsuleRect(), kHeight / 2, kHeight / 2);
    return m_presence > 0 && capsule.contains(pos);
}

void UpdatePill::enterEvent(QEnterEvent* event)
{
    animateHover(kHoverScale);
    Pressable::enterEvent(event);
}

void UpdatePill::leaveEvent(QEvent* event)
{
    animateHover(1);
    Pressable::leaveEvent(event);
}

// Like `refresh`, starts from the current scale, so leaving midway through the growth turns back
// smoothly.
void UpdatePill::animateHover(qreal to)
{
    m_hoverAnim->stop();
    if (!Motion::enabled()) {
        m_hoverScale = to;
        update();
        return;
    }
    m_hoverAnim->setStartValue(m_hoverScale);
    m_hoverAnim->setEndValue(to);
    m_hoverAnim->start();
}

void UpdatePill::paintEvent(QPaintEvent*)
{
    if (m_presence <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    const bool rtl = isRightToLeft();

    // The lower bound keeps the scale above zero, since a zero scale would make the painter's
    // matrix impossible to invert.
    const qreal scale = std::max(kHiddenScale, m_presence) * m_hoverScale;
    // Moving the centre to the origin and back makes the pill grow from its middle instead of the
    // widget's corner.
    p.translate(capsule.center());
    p.scale(scale, scale);
    p.translate(-capsule.center());
    p.setOpacity(std::clamp(m_presence, 0.0, 1.0));

    QLinearGradient fill(rtl ? capsule.topRight() : capsule.topLeft(), rtl ? capsule.topLeft() : capsule.topRight());
    fill.setColorAt(0, rgb(0.3, 0.56, 1.0));
    fill.setColorAt(0.5, rgb(0.48, 0.43, 0.99));
    fill.setColorAt(1, rgb(0.64, 0.4, 0.96));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(capsule, kHeight / 2, kHeight / 2);

    // The arrow-in-a-disc symbol, drawn so the pill needs no icon set.
    const qreal icon = m_fontPx;
    const qreal iconX = rtl ? capsule.right() - kPadX - icon : capsule.left() + kPadX;
    const QRectF disc(iconX, capsule.center().y() - icon / 2, icon, icon);
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
    QPen arrow(rgb(0.44, 0.47, 0.99), icon * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(arrow);
    p.setBrush(Qt::NoBrush);
    const QPointF c = disc.center();
    const qreal r = icon / 2;
    p.drawLine(QPointF(c.x(), c.y() - r * 0.5), QPointF(c.x(), c.y() + r * 0.48));
    p.drawPolyline(QPolygonF{QPointF(c.x() - r * 0.36, c.y() + r * 0.1), QPointF(c.x(), c.y() + r * 0.48),
                             QPointF(c.x() + r * 0.36, c.y() + r * 0.1)});

    p.setPen(Qt::white);
    p.setFont(font());
    const qreal textX = rtl ? iconX - kPillGap - textWidth() : iconX + icon + kPillGap;
    // The extra pixel gives the text slack against rounding at its right edge.
    p.drawText(QRectF(textX, capsule.top(), textWidth() + 1, kHeight),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());

    // Badge dot on the top trailing corner, nudged outwards.
    const qreal dotX = rtl ? capsule.left() - kDotShift : capsule.right() - kDot + kDotShift;
    const QRectF dot(dotX, capsule.top() - kDotShift, kDot, kDot);
    p.setBrush(rgb(1.0, 0.23, 0.19));
    p.setPen(Qt::NoPen);
    p.drawEllipse(dot);
    QColor rim(Qt::white);
    rim.setAlphaF(0.9f);
    p.setPen(QPen(rim, 1.5));
    p.setBrush(Qt::NoBrush);
    // Insetting by half of the 1.5 px pen keeps the whole rim within the dot.
    p.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
}

} // namespace tidora
