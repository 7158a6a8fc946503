// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TaggedAccessible.h"

#include "ui/Accessible.h"

#include <QApplication>
#include <QWidget>

namespace tidora {

// Answers accessibility queries for a widget from the tags that the Accessible helpers hold for
// it, falling back on QAccessibleWidget for the rest. Nothing is stored here, so each query sees
// the widget's current tags. The value methods matter only while the widget has a value, which
// hasValue decides for both the text and the value interface.
TaggedAccessible::TaggedAccessible(QWidget* widget) : QAccessibleWidget(widget, Accessible::role(widget)) {}

QAccessible::Role TaggedAccessible::role() const
{
    const QAccessible::Role given = Accessible::role(widget());
    return given == QAccessible::NoRole ? QAccessible::Client : given;
}

QString TaggedAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return widget()->accessibleDescription();
    // The value is read out as a percentage of the maximum: 0.5 of 2 gives "25%". The tiny lower
    // bound keeps a maximum of 0 from dividing by zero.
    if (t == QAccessible::Value && hasValue())
        return QString::number(qRound(100 * currentValue().toDouble() / std::max(1e-9, maximumValue().toDouble()))) +
               QLatin1Char('%');
    return QAccessibleWidget::text(t);
}

QRect TaggedAccessible::rect() const
{
    return Accessible::screenRect(widget());
}

QAccessible::State TaggedAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QWidget* w = widget();
    if (Accessible::isIgnored(w))
        s.invisible = true;
    // A tag of false still marks the widget as selectable; without a tag both flags stay as the
    // base class set them.
    if (const std::optional<bool> chosen = Accessible::selected(w)) {
        s.selectable = true;
        s.selected = *chosen;
    }
    if (Accessible::isCurrentItem(w)) {
        // The current item counts as focused while keyboard focus is on one of its ancestors, such
        // as the list around it.
        const QWidget* holder = QApplication::focusWidget();
        s.focusable = true;
        s.focused = holder && holder->isAncestorOf(w);
    }
    return s;
}

void* TaggedAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast comes before the conversion to void*, since the value interface is a second base
    // and its address differs from that of the object.
    if (type == QAccessible::ValueInterface && hasValue())
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

bool TaggedAccessible::hasValue() const
{
    return Accessible::value(widget()).has_value();
}

QVariant TaggedAccessible::currentValue() const
{
    return Accessible::value(widget()).value_or(std::make_pair(0.0, 1.0)).first;
}

QVariant TaggedAccessible::maximumValue() const
{
    return Accessible::value(widget()).value_or(std::make_pair(0.0, 1.0)).second;
}

QVariant TaggedAccessible::minimumValue() const
{
    return 0.0;
}

} // namespace tidora
