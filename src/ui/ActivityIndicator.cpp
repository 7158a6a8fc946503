#include "ui/ActivityIndicator.h"

#include "ui/Motion.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace tidora {

ActivityIndicator::ActivityIndicator(Size size, QWidget* parent) : QWidget(parent), m_size(size)
{
    const int s = int(std::ceil(side(size)));
    setFixedSize(s, s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal ActivityIndicator::side(Size size)
{
    switch (size) {
    case Size::mini:
        return 10;
    case Size::small:
        return 16;
    case Size::regular:
        return 20;
    case Size::large:
        return 32;
    }
    return 20;
}

void ActivityIndicator::setInk(const QColor& ink)
{
    m_ink = ink;
    update();
}

QSize ActivityIndicator::sizeHint() const
{
    const int s = int(std::ceil(side(m_size)));
    return {s, s};
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!Motion::enabled() || m_spin)
        return;
    auto* spin = new QVariantAnimation(this);
    spin->setStartValue(0.0);
    spin->setEndValue(1.0);
    spin->setDuration(1000);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    m_spin = spin;
    spin->start();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_spin) {
        m_spin->stop();
        m_spin->deleteLater();
    }
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int spokes = m_size == Size::large ? 12 : 8;
    const qreal s = std::min(width(), height());
    const qreal outer = s / 2;
    const qreal inner = outer * 0.46;
    const qreal thickness = std::max<qreal>(1.1, s * (spokes == 12 ? 0.085 : 0.11));
    const int lead = int(std::floor(m_phase * spokes)) % spokes;
    const QColor ink = m_ink.isValid() ? m_ink : SystemColors::isDark() ? QColor(235, 235, 235) : QColor(90, 90, 95);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < spokes; ++i) {
        // The leading spoke is darkest; the ones behind it fade out.
        const int behind = (lead - i + spokes) % spokes;
        QColor c = ink;
        c.setAlphaF(float(1.0 - 0.8 * behind / qreal(spokes - 1)));
        p.save();
        p.rotate(360.0 * i / spokes - 90);
        p.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(inner + thickness / 2, 0), QPointF(outer - thickness / 2, 0));
        p.restore();
    }
}

} // namespace tidora
