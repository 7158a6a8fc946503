#include "ui/ShadowCaster.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace tidora {

ShadowCaster* ShadowCaster::attach(QWidget* target, qreal radius, const Shadow& shadow)
{
    return new ShadowCaster(target, radius, shadow);
}

ShadowCaster::ShadowCaster(QWidget* target, qreal radius, const Shadow& shadow)
    : QWidget(target->parentWidget()), m_target(target), m_radius(radius), m_shadow(shadow)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    // Dies with its target even while it lives under another parent.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void ShadowCaster::setShadow(const Shadow& shadow)
{
    m_shadow = shadow;
    follow();
    update();
}

void ShadowCaster::follow()
{
    if (!m_target)
        return;
    if (parentWidget() != m_target->parentWidget()) {
        setParent(m_target->parentWidget());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!parentWidget() || !m_target->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    const int reach = int(std::ceil(m_shadow.reach())) + 1;
    setGeometry(m_target->geometry().adjusted(-reach, -reach, reach, reach));
    stackUnder(m_target);
    show();
}

bool ShadowCaster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowCaster::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF target(m_target->geometry().translated(-pos()));
    m_shadow.paint(p, target, m_radius);
}

} // namespace tidora
