// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Under the target until it has a parent: never a window of its own, not even for a moment.
    : QWidget(target->parentWidget() ? target->parentWidget() : target), m_target(target), m_radius(radius),
      m_shadow(shadow)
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

QRect ShadowCaster::targetIn(const QWidget* ancestor) const
{
    return QRect(m_target->mapTo(ancestor, QPoint(0, 0)), m_target->size());
}

void ShadowCaster::follow()
{
    if (!m_target || !m_target->parentWidget()) {
        hide();
        return;
    }
    // The nearest ancestor whose rectangle holds the whole shadow; the window at the latest.
    const int reach = int(std::ceil(this->reach())) + 1;
    QWidget* host = m_target->parentWidget();
    QWidget* under = m_target;
    while (!host->isWindow() && host->parentWidget() &&
           !host->rect().contains(targetIn(host).adjusted(-reach, -reach, reach, reach))) {
        under = host;
        host = host->parentWidget();
    }
    QList<QPointer<QWidget>> branch;
    for (QWidget* w = m_target; w != host; w = w->parentWidget())
        branch << w;
    if (branch != m_branch) {
        for (const QPointer<QWidget>& w : std::as_const(m_branch))
            if (w && w != m_target)
                w->removeEventFilter(this);
        for (const QPointer<QWidget>& w : std::as_const(branch))
            if (w != m_target)
                w->installEventFilter(this);
        m_branch = branch;
    }
    if (parentWidget() != host) {
        setParent(host);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!m_target->isVisibleTo(host)) {
        hide();
        return;
    }
    setGeometry(targetIn(host).adjusted(-reach, -reach, reach, reach));
    if (liesOver())
        raise();
    else
        stackUnder(under);
    show();
}

bool ShadowCaster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target || m_branch.contains(qobject_cast<QWidget*>(watched))) {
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
    paintAround(p, QRectF(targetRect()));
}

QRect ShadowCaster::targetRect() const
{
    if (!m_target || !parentWidget())
        return {};
    return targetIn(parentWidget()).translated(-pos());
}

void ShadowCaster::paintAround(QPainter& p, const QRectF& target)
{
    m_shadow.paint(p, target, m_radius);
}

} // namespace tidora
