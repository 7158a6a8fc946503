// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FillToScroll.h"

#include <QEvent>
#include <QScrollArea>
#include <utility>

namespace tidora {

FillToScroll::FillToScroll(QScrollArea* area, std::function<bool()> more)
    : QObject(area), m_area(area), m_more(std::move(more))
{
    area->viewport()->installEventFilter(this);
}

void FillToScroll::watch(QWidget* list)
{
    m_list = list;
    list->installEventFilter(this);
}

bool FillToScroll::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show) && !m_pending) {
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                // The content's wanted height rather than the scroll bar's range, which lags behind
                // the layout and reads 0 while it catches up; a list just added is left out of the
                // layout until it is shown, and tells when it is.
                const QWidget* content = m_area->widget();
                if (m_area->isVisible() && content && (!m_list || m_list->isVisible()) &&
                    content->sizeHint().height() <= m_area->viewport()->height())
                    m_more();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tidora
