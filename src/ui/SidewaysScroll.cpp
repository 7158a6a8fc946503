// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SidewaysScroll.h"

#include <QEvent>
#include <QScrollBar>

namespace tidora {

SidewaysScroll::SidewaysScroll(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
    // The card below shows through (setting the widget fills its background).
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

int SidewaysScroll::contentHeight() const
{
    const QWidget* content = widget();
    const int bar = horizontalScrollBar()->isVisibleTo(this) ? horizontalScrollBar()->sizeHint().height() : 0;
    return (content ? content->sizeHint().height() : 0) + bar;
}

QSize SidewaysScroll::sizeHint() const
{
    return {widget() ? widget()->sizeHint().width() : 0, contentHeight()};
}

QSize SidewaysScroll::minimumSizeHint() const
{
    // Narrower than its content is what it is for.
    return {0, contentHeight()};
}

bool SidewaysScroll::eventFilter(QObject* watched, QEvent* event)
{
    // New rows, or the scroll bar coming and going, change the height the strip needs.
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Hide)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateGeometry();
}

} // namespace tidora
