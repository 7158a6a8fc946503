// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/PingRing.h"

#include "ui/Loop.h"
#include "ui/Motion.h"
#include "ui/Shapes.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

namespace tidora {

PingRing::PingRing(QWidget* control)
    : QWidget(control->parentWidget() ? control->parentWidget() : control), m_control(control),
      m_ping(new Loop(this, kPeriodMs))
{
    connect(m_ping, &Loop::advanced, this, [this] { update(); });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    watchAncestors();
    follow();
}

PingRing::~PingRing()
{
    for (const auto& w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
}

QColor PingRing::color()
{
    return QColor::fromRgbF(0.4f, 0.5f, 1.0f, 1.0f);
}

PingRing::Frame PingRing::frameAt(const QRectF& edge, qreal progress)
{
    const qreal t = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(progress, 0.0, 1.0));
    const qreal grow = kGrowth * t;
    return {edge.adjusted(-grow, -grow, grow, grow), 1 - t, 3.5 + (1 - 3.5) * t};
}

QRectF PingRing::edge() const
{
    return QRectF(rect()).adjusted(kReach, kReach, -kReach, -kReach);
}

bool PingRing::isPinging() const
{
    return m_ping->isStarted();
}

QWidget* PingRing::hostFor() const
{
    // The first ancestor that holds the control with the ring's reach around it, so no side of a
    // ping is cut off by a tight container; the window when none does.
    QWidget* host = m_control->parentWidget();
    while (host) {
        const QRect grown = QRect(m_control->mapTo(host, QPoint(0, 0)), m_control->size())
                                .adjusted(-int(kReach), -int(kReach), int(kReach), int(kReach));
        if (host->rect().contains(grown) || host->isWindow())
            return host;
        host = host->parentWidget();
    }
    return m_control->parentWidget();
}

void PingRing::watchAncestors()
{
    for (QWidget* w = m_control; w; w = w->parentWidget()) {
        if (m_watched.contains(w))
            continue;
        w->installEventFilter(this);
        m_watched.append(w);
        if (w->isWindow())
            break;
    }
}

void PingRing::follow()
{
    if (!m_control)
        return;
    QWidget* host = hostFor();
    if (host && host != parentWidget()) {
        setParent(host);
        lower();
    }
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QPoint origin = m_control->mapTo(parent, QPoint(0, 0));
    setGeometry(QRect(origin, m_control->size()).adjusted(-int(kReach), -int(kReach), int(kReach), int(kReach)));
    lower();
    setVisible(m_control->isVisibleTo(parent));
    if (size() != m_lastSize) {
        m_lastSize = size();
        restart();
    }
}

void PingRing::restart()
{
    // Every new size starts the ping over from the control's edge.
    if (!Motion::enabled() || edge().width() <= 0) {
        m_ping->stop();
        update();
        return;
    }
    m_ping->start(0);
}

bool PingRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        follow();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PingRing::paintEvent(QPaintEvent*)
{
    const QRectF r = edge();
    if (r.height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Frame f{r, 1, 2.5};
    if (isPinging())
        f = frameAt(r, m_ping->phase());
    p.setOpacity(f.opacity);
    p.setPen(QPen(color(), f.lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Shapes::capsule(f.rect));
}

} // namespace tidora
