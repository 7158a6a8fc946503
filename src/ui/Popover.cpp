// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Popover.h"

#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tidora {

namespace {
constexpr int kMargin = 14; // room for the shadow around the bubble
// On the anchor's side the window ends at the arrow's tip: the shadow's room there would cover the
// anchor, take the pointer from it and close the bubble again.
constexpr int kAnchorGap = 2;
constexpr int kAnchorSide = int(Popover::kArrow) + kAnchorGap;
} // namespace

Popover::Popover(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kAnchorSide);
    m_layout = layout;
    layout->addWidget(content);
    m_arrowX = sizeHint().width() / 2.0;
}

QRectF Popover::bubble() const
{
    if (m_below)
        return QRectF(rect()).adjusted(kMargin, kAnchorSide, -kMargin, -kMargin);
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kAnchorSide);
}

void Popover::showFor(QWidget* anchor)
{
    const QRect avail = anchor->screen() ? anchor->screen()->availableGeometry() : QRect();
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    const QPoint anchorBottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    // Above the anchor; below it only when the screen has no room above. Either way the window
    // stops at the anchor's edge, so the pointer stays on the anchor.
    m_below = false;
    m_layout->setContentsMargins(kMargin, kMargin, kMargin, kAnchorSide);
    adjustSize();
    if (!avail.isEmpty() && anchorTop.y() - height() < avail.top()) {
        m_below = true;
        m_layout->setContentsMargins(kMargin, kAnchorSide, kMargin, kMargin);
        adjustSize();
    }
    QPoint topLeft(anchorTop.x() - width() / 2, m_below ? anchorBottom.y() : anchorTop.y() - height());
    if (!avail.isEmpty())
        topLeft.setX(std::clamp(topLeft.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
    m_arrowX = std::clamp<qreal>(anchorTop.x() - topLeft.x(), kMargin + kRadius + kArrow,
                                 width() - kMargin - kRadius - kArrow);
    move(topLeft);
    m_anchor = anchor;
    show();
    qApp->installEventFilter(this);
}

void Popover::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onAnchor = m_anchor && QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(at);
        if (!geometry().contains(at) && !onAnchor) {
            hide();
            Q_EMIT dismissed();
        }
    } else if (event->type() == QEvent::ApplicationDeactivate && isVisible()) {
        hide();
        Q_EMIT dismissed();
    }
    return QWidget::eventFilter(watched, event);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = bubble();
    QPainterPath shape = Shapes::rounded(b, kRadius);
    // The arrow points at the anchor: down from the bottom edge, or up from the top one.
    const qreal edge = m_below ? b.top() : b.bottom();
    const qreal dir = m_below ? -1 : 1;
    QPainterPath arrow;
    arrow.moveTo(m_arrowX - kArrow, edge - dir);
    arrow.quadTo(m_arrowX - kArrow * 0.35, edge + dir, m_arrowX, edge + dir * kArrow);
    arrow.quadTo(m_arrowX + kArrow * 0.35, edge + dir, m_arrowX + kArrow, edge - dir);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    Shadow{QColor(0, 0, 0, 40), 12, QPointF(0, 4)}.paint(p, b, kRadius);
    p.fillPath(shape, SystemColors::isDark() ? QColor(44, 44, 46, 250) : QColor(250, 250, 250, 250));
    p.setPen(QPen(SystemColors::isDark() ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 36), 0.5));
    p.drawPath(shape);
}

} // namespace tidora
