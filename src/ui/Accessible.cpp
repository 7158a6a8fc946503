// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessible.h"

#include "ui/Pressable.h"
#include "ui/PressableAccessible.h"
#include "ui/ScrollAreaAccessible.h"
#include "ui/TaggedAccessible.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace tidora::Accessible {

namespace {
// Keeps what a screen reader should learn about a widget in dynamic properties on the widget
// itself, so the data lives and ends with it. A factory registered with Qt picks the interface
// class that reads those properties back. The setters store first and notify afterwards, so a
// reader that asks in answer to an event already finds the new state. The plain announcements at
// the end store nothing and only send an event.
const char* const kRole = "tidoraAccessibleRole";
const char* const kSelected = "tidoraAccessibleSelected";
const char* const kCurrent = "tidoraAccessibleCurrent";
const char* const kValue = "tidoraAccessibleValue";
const char* const kMaximum = "tidoraAccessibleMaximum";
const char* const kIgnored = "tidoraAccessibleIgnored";

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    // A null result leaves the object to the other factories and to Qt's own interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked first, so a pressable keeps this interface even when it was given a role or marked as
    // ignored.
    if (auto* pressable = qobject_cast<Pressable*>(object))
        return new PressableAccessible(pressable);
    auto* widget = static_cast<QWidget*>(object);
    // An ignored widget needs the tagged interface even without a role.
    if (widget->property(kRole).isValid() || isIgnored(widget))
        return new TaggedAccessible(widget);
    // The cast relies on `covers` accepting nothing but scroll areas.
    if (ScrollAreaAccessible::covers(widget))
        return new ScrollAreaAccessible(static_cast<QAbstractScrollArea*>(widget));
    return nullptr;
}

// Sent whether or not a reader listens, as Qt's own widgets send theirs: a reader that starts later
// and a test's update handler see the same stream.
void stateChanged(QWidget* widget)
{
    // The bits say which states may have changed, not their new values; both are set because the
    // selection and the current mark share this event.
    QAccessible::State changed;
    changed.selected = true;
    changed.focused = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
} // namespace

void install()
{
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(&interfaceFor);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    // A role therefore works without an earlier `install`; `setIgnored` has no such call.
    install();
    widget->setProperty(kRole, int(role));
    // Setting a name or showing the widget may have had Qt make it an interface of its own kind
    // already: that one goes, so the next question finds the role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<TaggedAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QAccessible::Role role(const QWidget* widget)
{
    const QVariant v = widget->property(kRole);
    return v.isValid() ? QAccessible::Role(v.toInt()) : QAccessible::NoRole;
}

void setSelected(QWidget* widget, bool selected)
{
    // The first `false` must still be stored: an unset property also reads as false, but means
    // that the item cannot be chosen.
    if (widget->property(kSelected).toBool() == selected && widget->property(kSelected).isValid())
        return;
    widget->setProperty(kSelected, selected);
    stateChanged(widget);
}

std::optional<bool> selected(const QWidget* widget)
{
    const QVariant v = widget->property(kSelected);
    return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

bool isCurrentItem(const QWidget* widget)
{
    return widget->property(kCurrent).toBool();
}

std::optional<std::pair<double, double>> value(const QWidget* widget)
{
    // `setValue` writes both properties together, so checking one is enough.
    if (!widget->property(kValue).isValid())
        return std::nullopt;
    return std::make_pair(widget->property(kValue).toDouble(), widget->property(kMaximum).toDouble());
}

void setCurrentItem(QWidget* widget, bool current)
{
    // A pressable keeps the mark itself; the property stays unset, so `isCurrentItem` does not
    // report it.
    if (auto* pressable = qobject_cast<Pressable*>(widget)) {
        pressable->setStandsForFocus(current);
        return;
    }
    if (widget->property(kCurrent).toBool() == current)
        return;
    widget->setProperty(kCurrent, current);
    stateChanged(widget);
}

void setValue(QWidget* widget, double value, double maximum)
{
    // Compared before the properties are overwritten; a new maximum alone also counts as a change.
    const bool same = widget->property(kValue).isValid() && widget->property(kValue).toDouble() == value &&
                      widget->property(kMaximum).toDouble() == maximum;
    widget->setProperty(kValue, value);
    widget->setProperty(kMaximum, maximum);
    if (same)
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

void setIgnored(QWidget* widget)
{
    // Nothing is announced and an interface already made is not replaced, unlike in `setRole`.
    widget->setProperty(kIgnored, true);
}

bool isIgnored(const QWidget* widget)
{
    return widget->property(kIgnored).toBool();
}

QRect inScreenPixels(const QRect& logical, const QRect& screen, qreal scale)
{
    // Only the distance from the screen's corner is scaled. With a screen at x 1920 and scale 1.5,
    // a left edge at 2020 goes to 1920 + 100 * 1.5 = 2070, and a width of 200 becomes 300.
    // Fractional edges are rounded outwards.
    const QPointF origin(screen.topLeft());
    const QPointF topLeft = origin + (QPointF(logical.topLeft()) - origin) * scale;
    return QRectF(topLeft, QSizeF(logical.size()) * scale).toAlignedRect();
}

QRect screenRect(const QWidget* widget)
{
    const QRect logical(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QScreen* screen = widget->screen();
    // Elsewhere the platform's coordinates are Qt's own points already.
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return logical;
    return inScreenPixels(logical, screen->geometry(), screen->devicePixelRatio());
}

void alert(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void focusMoved(QWidget* item)
{
    if (!item)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void nameChanged(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace tidora::Accessible
