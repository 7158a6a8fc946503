#include "features/review/PulsingSearchIcon.h"

#include "ui/AnimatedValue.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace tidora {

PulsingSearchIcon::PulsingSearchIcon(qreal size, bool animating, QWidget* parent)
    : QWidget(parent), m_size(size), m_animating(animating), m_settle(new AnimatedValue(0, this))
{
    connect(m_settle, &AnimatedValue::changed, this, [this](qreal v) {
        m_pulse = v;
        update();
    });
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString PulsingSearchIcon::symbol() const
{
    return m_animating ? QStringLiteral("magnifyingglass") : QStringLiteral("checkmark");
}

QSize PulsingSearchIcon::sizeHint() const
{
    return {int(m_size), int(m_size)};
}

void PulsingSearchIcon::setAnimating(bool animating)
{
    if (m_animating == animating)
        return;
    m_animating = animating;
    // Stopping lets the halo settle; starting again waits for the badge to be shown anew.
    if (!animating && m_breath) {
        m_breath->stop();
        m_settle->set(m_pulse);
        m_settle->animateTo(0, Spring{0.5, 1.0});
    }
    update();
}

void PulsingSearchIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_animating || !Motion::enabled() || (m_breath && m_breath->state() == QAbstractAnimation::Running))
        return;
    if (!m_breath) {
        m_breath = new QVariantAnimation(this);
        m_breath->setStartValue(0.0);
        m_breath->setKeyValueAt(0.5, 1.0);
        m_breath->setEndValue(0.0);
        m_breath->setDuration(4000);
        m_breath->setEasingCurve(QEasingCurve::InOutSine);
        m_breath->setLoopCount(-1);
        connect(m_breath, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_pulse = v.toReal();
            update();
        });
    }
    m_settle->set(m_pulse); // the breath takes over from a halo still settling
    m_breath->start();
}

void PulsingSearchIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    const QList<QColor>& colors = Palette::primary();
    auto gradient = [&](const QRectF& r) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        for (qsizetype i = 0; i < colors.size(); ++i)
            g.setColorAt(colors.size() > 1 ? qreal(i) / qreal(colors.size() - 1) : 0, colors[i]);
        return g;
    };

    const qreal haloScale = 1.0 + 0.12 * m_pulse;
    const qreal haloSide = m_size * haloScale;
    // The grown halo may reach past the square; it is clipped there, as on the desktop.
    const QRectF halo(box.center().x() - haloSide / 2, box.center().y() - haloSide / 2, haloSide, haloSide);
    p.setOpacity(0.35 - (0.35 - 0.12) * m_pulse);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient(halo));
    p.drawEllipse(halo);

    const qreal discSide = m_size * 0.8;
    const QRectF disc(box.center().x() - discSide / 2, box.center().y() - discSide / 2, discSide, discSide);
    p.setOpacity(1);
    // The purple shadow under the disc: a few soft rings, offset downwards.
    QColor shade = SystemColors::purple();
    for (int i = 6; i >= 1; --i) {
        shade.setAlphaF(0.45f * 0.12f);
        p.setBrush(shade);
        p.drawEllipse(disc.translated(0, 6).adjusted(-i, -i, i, i));
    }
    p.setBrush(gradient(disc));
    p.drawEllipse(disc);

    const qreal glyph = Symbols::side(m_size * 0.38 * Fonts::textScale());
    const QRectF mark(box.center().x() - glyph / 2, box.center().y() - glyph / 2, glyph, glyph);
    Symbols::paint(p, mark, symbol(), QBrush(Qt::white), Symbols::Weight::bold);
}

} // namespace tidora
