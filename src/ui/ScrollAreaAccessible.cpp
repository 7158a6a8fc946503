// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace tidora {

// Answers accessibility questions about a scroll area from one list, built anew by shownChildren
// for each call. Count, index and hit testing all use that list, so they agree as long as nothing
// is shown or hidden between calls. The static covers decides which objects suit this interface.
ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

bool ScrollAreaAccessible::covers(const QObject* object)
{
    if (!qobject_cast<const QAbstractScrollArea*>(object))
        return false;
    // The nearest of Qt's own classes decides: a list view or a text editor keeps Qt's interface.
    for (const QMetaObject* mo = object->metaObject(); mo; mo = mo->superClass()) {
        // Names with a namespace or without a leading Q are passed over, so a subclass such as
        // tidora::X is judged by its Qt base, while QListView stops the walk with false.
        const QByteArrayView name(mo->className());
        if (name.startsWith("Q") && !name.contains("::"))
            return name == "QScrollArea" || name == "QAbstractScrollArea";
    }
    return false;
}

QWidgetList ScrollAreaAccessible::shownChildren() const
{
    const auto* area = static_cast<const QAbstractScrollArea*>(widget());
    QWidgetList children;
    if (QWidget* viewport = area->viewport())
        children << viewport;
    // Qt puts each scroll bar in a container widget, and that container is the area's direct
    // child. It is listed so that its geometry is in the area's coordinates, as childAt needs.
    for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (bar && bar->isVisible() && bar->parentWidget())
            children << bar->parentWidget();
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible())
        children << corner;
    return children;
}

int ScrollAreaAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const
{
    const QWidgetList children = shownChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object())
        return -1;
    // An object that is not a widget casts to null, which the list does not hold, so the result is
    // -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* ScrollAreaAccessible::childAt(int x, int y) const
{
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    for (QWidget* child : shownChildren())
        if (child->isVisible() && child->geometry().contains(at))
            return QAccessible::queryAccessibleInterface(child);
    return nullptr;
}

} // namespace tidora
