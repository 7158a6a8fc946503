// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Overlay.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tidora {

Overlay* Overlay::over(QWidget* container, Painter painter)
{
    return new Overlay(container, std::move(painter));
}

Overlay::Overlay(QWidget* container, Painter painter) : QWidget(container), m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(container->rect());
    container->installEventFilter(this);
    raise();
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child() != this)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The part being repainted, readable by the painter through its clip: over a tall card a row's
    // repaint need not trace the whole edge.
    p.setClipRegion(event->region());
    m_painter(p, QRectF(rect()));
}

} // namespace tidora
