// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/PulsingSearchIcon.h"

#include "ui/AnimatedValue.h"
#include "ui/Backdrop.h"
#include "ui/Fonts.h"
#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Shadow.h"
#include "ui/ShadowCaster.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kHaloGrowth = 0.12;
constexpr int kBreathMs = 4000;

Shadow discShadow()
{
    return Shadow{Palette::withOpacity(SystemColors::purple(), 0.45), 14, QPointF(0, 6)};
}

QLinearGradient primaryGradient(const QRectF& r)
{
    const QList<QColor>& colors = Palette::primary();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    for (qsizetype i = 0; i < colors.size(); ++i)
        g.setColorAt(colors.size() > 1 ? qreal(i) / qreal(colors.size() - 1) : 0, colors[i]);
    return g;
}

/// Draws the badge in an ancestor with room for its halo and shadow, just under the square. What
/// lies beneath it is drawn once into a picture, so a breath repaints the halo's square alone.
class BadgeArt : public ShadowCaster {
public:
    BadgeArt(PulsingSearchIcon* icon, qreal size) : ShadowCaster(icon, 0, Shadow{}), m_icon(icon), m_size(size)
    {
        follow();
    }

protected:
    qreal reach() const override { return PulsingSearchIcon::reach(m_size); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!m_backdrop.isNull())
            p.drawPixmap(0, 0, m_backdrop);
        p.setRenderHint(QPainter::Antialiasing);
        m_icon->paintBadge(p, QRectF(targetRect()));
    }

    void resizeEvent(QResizeEvent* event) override
    {
        ShadowCaster::resizeEvent(event);
        dropBackdrop();
    }
    void moveEvent(QMoveEvent* event) override
    {
        ShadowCaster::moveEvent(event);
        dropBackdrop();
    }
    void showEvent(QShowEvent* event) override
    {
        ShadowCaster::showEvent(event);
        if (m_backdrop.isNull())
            dropBackdrop();
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            dropBackdrop();
        ShadowCaster::changeEvent(event);
    }

private:
    // Until the new picture is there the widget is drawn over its ancestors as any other.
    void dropBackdrop()
    {
        m_backdrop = QPixmap();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        if (m_taking)
            return;
        m_taking = true;
        QTimer::singleShot(0, this, [this] { takeBackdrop(); });
    }

    void takeBackdrop()
    {
        m_taking = false;
        if (!isVisible())
            return;
        // An ancestor still fading or rising in would leave its passing look in the picture.
        for (const QWidget* w = this; w; w = w->parentWidget())
            if (w->graphicsEffect() && w->graphicsEffect()->isEnabled()) {
                m_taking = true;
                QTimer::singleShot(kSettleMs, this, [this] { takeBackdrop(); });
                return;
            }
        m_backdrop = Backdrop::of(this);
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        update();
    }

    static constexpr int kSettleMs = 250;
    PulsingSearchIcon* m_icon;
    qreal m_size;
    QPixmap m_backdrop;
    bool m_taking = false;
};
} // namespace

PulsingSearchIcon::PulsingSearchIcon(qreal size, bool animating, QWidget* parent)
    : QWidget(parent), m_size(size), m_animating(animating), m_breath(new Loop(this, kBreathMs)),
      m_settle(new AnimatedValue(0, this))
{
    connect(m_settle, &AnimatedValue::changed, this, &PulsingSearchIcon::setPulse);
    connect(m_breath, &Loop::advanced, this, [this](qreal phase) {
        // Ease in and out on the way up and on the way back.
        const qreal half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
        setPulse(QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half));
    });
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_art = new BadgeArt(this, size);
}

QString PulsingSearchIcon::symbol() const
{
    return m_animating ? QStringLiteral("magnifyingglass") : QStringLiteral("checkmark");
}

QSize PulsingSearchIcon::sizeHint() const
{
    return {int(m_size), int(m_size)};
}

qreal PulsingSearchIcon::reach(qreal size)
{
    // The disc is 0.8 of the square, so its shadow starts 0.1 of the side inside it.
    return std::max(size * kHaloGrowth / 2, discShadow().reach() - size * 0.1);
}

int PulsingSearchIcon::haloLevel() const
{
    return int(std::lround(std::clamp<qreal>(m_pulse, 0, 1) * (kHaloLevels - 1)));
}

void PulsingSearchIcon::setPulse(qreal pulse)
{
    if (pulse == m_pulse)
        return;
    const int before = haloLevel();
    m_pulse = pulse;
    // A frame that leaves the halo on the same step changes no pixel.
    if (haloLevel() == before)
        return;
    // Only the halo moves: repaint its largest square, nothing else.
    const QRect square = m_art->targetRect();
    if (square.isEmpty()) {
        update();
        return;
    }
    const int grow = int(std::ceil(m_size * kHaloGrowth / 2)) + 1;
    m_art->update(square.adjusted(-grow, -grow, grow, grow));
}

void PulsingSearchIcon::setAnimating(bool animating)
{
    if (m_animating == animating)
        return;
    m_animating = animating;
    // Stopping lets the halo settle; starting again waits for the badge to be shown anew.
    if (!animating && m_breath->isStarted()) {
        m_breath->stop();
        m_settle->set(m_pulse);
        m_settle->animateTo(0, Spring{0.5, 1.0});
    }
    m_art->update();
    update();
}

void PulsingSearchIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back from a hidden or minimised window is not a new appearance: the loop goes on by itself.
    if (event->spontaneous() || !m_animating || !Motion::enabled() || m_breath->isStarted())
        return;
    m_settle->set(m_pulse); // the breath takes over from a halo still settling
    m_breath->start(0);
}

void PulsingSearchIcon::paintBadge(QPainter& p, const QRectF& box)
{
    const qreal dpr = p.device()->devicePixelRatioF();
    const qreal reach = std::ceil(PulsingSearchIcon::reach(m_size));
    const QRectF local(reach, reach, m_size, m_size);
    if (m_still.isNull() || m_still.devicePixelRatio() != dpr || m_stillSymbol != symbol()) {
        const QSizeF side(m_size + 2 * reach, m_size + 2 * reach);
        m_still = QPixmap((side * dpr).toSize());
        m_still.setDevicePixelRatio(dpr);
        m_still.fill(Qt::transparent);
        QPainter sp(&m_still);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(Qt::NoPen);
        const qreal discSide = m_size * 0.8;
        const QRectF disc(local.center().x() - discSide / 2, local.center().y() - discSide / 2, discSide, discSide);
        discShadow().paint(sp, disc, discSide / 2);
        sp.setBrush(primaryGradient(disc));
        sp.drawEllipse(disc);
        const qreal glyph = Symbols::side(m_size * 0.38 * Fonts::textScale());
        const QRectF mark(local.center().x() - glyph / 2, local.center().y() - glyph / 2, glyph, glyph);
        Symbols::paint(sp, mark, symbol(), QBrush(Qt::white), Symbols::Weight::bold);
        m_stillSymbol = symbol();
    }

    // The halo is drawn once per step of its breath and then only copied: drawing or scaling it anew
    // every frame would hand each frame to Qt's thread pool.
    const int level = haloLevel();
    if (m_halo.size() != kHaloLevels || m_halo[level].devicePixelRatio() != dpr || m_halo[level].isNull()) {
        if (m_halo.size() != kHaloLevels)
            m_halo = QList<QPixmap>(kHaloLevels);
        const qreal pulse = qreal(level) / (kHaloLevels - 1);
        const int side = int(std::ceil(m_size * (1 + kHaloGrowth * pulse)));
        QPixmap halo(QSize(side, side) * dpr);
        halo.setDevicePixelRatio(dpr);
        halo.fill(Qt::transparent);
        QPainter hp(&halo);
        hp.setRenderHint(QPainter::Antialiasing);
        hp.setPen(Qt::NoPen);
        hp.setOpacity(0.35 - (0.35 - 0.12) * pulse);
        const qreal exact = m_size * (1 + kHaloGrowth * pulse);
        const QRectF circle((side - exact) / 2, (side - exact) / 2, exact, exact);
        hp.setBrush(primaryGradient(circle));
        hp.drawEllipse(circle);
        m_halo[level] = halo;
    }
    p.save();
    const QPixmap& halo = m_halo[level];
    const qreal side = halo.width() / dpr;
    p.drawPixmap(QPointF(std::round(box.center().x() - side / 2), std::round(box.center().y() - side / 2)), halo);
    p.setOpacity(1);
    p.drawPixmap(QPointF(box.left() - reach, box.top() - reach), m_still);
    p.restore();
}

void PulsingSearchIcon::paintEvent(QPaintEvent*)
{
    // Laid in a parent, the layer underneath draws the badge; alone, it draws itself.
    if (parentWidget())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBadge(p, QRectF(rect()));
}

} // namespace tidora
