// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Backdrop.h"

#include "ui/SystemColors.h"

#include <QPainter>
#include <QWidget>

namespace tidora::Backdrop {

QPixmap of(QWidget* widget)
{
    const qreal dpr = widget->devicePixelRatioF();
    QPixmap picture(widget->size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(SystemColors::windowBackground());
    if (widget->size().isEmpty())
        return picture;
    QList<QWidget*> chain;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        chain.prepend(w);
        if (w->isWindow())
            break;
    }
    QPainter p(&picture);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QWidget* ancestor = chain[i];
        // The child of this ancestor that leads to the widget: what is stacked below it lies under us.
        const QWidget* branch = i + 1 < chain.size() ? chain[i + 1] : widget;
        const QPoint at = widget->mapTo(ancestor, QPoint(0, 0));
        const QRect mine(at, widget->size());
        // render() puts the top-left corner of the region it draws at the offset given.
        const QRect own = mine & ancestor->rect();
        if (!own.isEmpty())
            ancestor->render(&p, own.topLeft() - at, QRegion(own), QWidget::DrawWindowBackground);
        for (QObject* child : ancestor->children()) {
            auto* below = qobject_cast<QWidget*>(child);
            if (below == branch)
                break;
            if (!below || below->isWindow() || !below->isVisible())
                continue;
            const QRect part = mine.translated(-below->pos()) & below->rect();
            if (!part.isEmpty())
                below->render(&p, part.topLeft() + below->pos() - at, QRegion(part),
                              QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    return picture;
}

} // namespace tidora::Backdrop
