#include "ui/BreathingGlow.h"

#include "ui/Motion.h"
#include "ui/Shapes.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace tidora {

BreathingGlow* BreathingGlow::over(QWidget* control, std::optional<qreal> cornerRadius)
{
    return new BreathingGlow(control, cornerRadius);
}

BreathingGlow::BreathingGlow(QWidget* control, std::optional<qreal> cornerRadius)
    : QWidget(control), m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    control->installEventFilter(this);
    if (Motion::enabled()) {
        auto* breathe = new QVariantAnimation(this);
        breathe->setStartValue(0.04);
        breathe->setKeyValueAt(0.5, 0.34);
        breathe->setEndValue(0.04);
        breathe->setDuration(2400);
        breathe->setEasingCurve(QEasingCurve::Linear);
        breathe->setLoopCount(-1);
        connect(breathe, &QVariantAnimation::valueChanged, this, [this](const QVariant&) {
            // Ease in and out on each half of the breath.
            const qreal t = m_breathe->currentTime() / 2400.0;
            const qreal half = t < 0.5 ? t * 2 : (1 - t) * 2;
            m_opacity = 0.04 + 0.30 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
            update();
        });
        m_breathe = breathe;
        breathe->start();
    }
    raise();
    show();
}

void BreathingGlow::setCornerRadius(std::optional<qreal> radius)
{
    m_cornerRadius = radius;
    update();
}

qreal BreathingGlow::effectiveRadius(std::optional<qreal> wanted, qreal height)
{
    return std::min(wanted.value_or(height / 2), height / 2);
}

qreal BreathingGlow::effectiveRadius() const
{
    return effectiveRadius(m_cornerRadius, height());
}

bool BreathingGlow::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the control's size without touching the breath.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BreathingGlow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    p.fillPath(Shapes::rounded(QRectF(rect()), effectiveRadius()), Qt::white);
}

} // namespace tidora
