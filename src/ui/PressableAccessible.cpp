// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PressableAccessible.h"

#include "ui/Accessible.h"
#include "ui/Pressable.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace tidora {

namespace {
QAccessible::Role roleOf(Pressable::Kind kind)
{
    switch (kind) {
    case Pressable::Kind::button:
        return QAccessible::Button;
    case Pressable::Kind::link:
        return QAccessible::Link;
    case Pressable::Kind::checkBox:
    case Pressable::Kind::toggle:
        return QAccessible::CheckBox;
    case Pressable::Kind::listItem:
        return QAccessible::ListItem;
    case Pressable::Kind::tab:
        return QAccessible::PageTab;
    case Pressable::Kind::menuButton:
        return QAccessible::ComboBox;
    }
    return QAccessible::Button;
}

bool checks(Pressable::Kind kind)
{
    return kind == Pressable::Kind::checkBox || kind == Pressable::Kind::toggle;
}

// What a row shows first: its name when nobody gave it one. A text of its own drawing counts when
// it says what it shows; the controls on the row do not.
QString firstText(const QWidget* item)
{
    const auto shown = item->findChildren<QWidget*>();
    for (const QWidget* w : shown) {
        if (!w->isVisibleTo(item) || qobject_cast<const Pressable*>(w))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
            return label->text();
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
    }
    return {};
}

// The first text shown beside `control` in its own line, as a label would name it.
QString besideText(const QWidget* control)
{
    const QWidget* line = control->parentWidget();
    if (!line)
        return {};
    for (const QObject* o : line->children())
        if (const auto* label = qobject_cast<const QLabel*>(o);
            label && label->isVisibleTo(line) && !label->text().isEmpty())
            return label->text();
    return {};
}

// A title with a mnemonic marker reads without it.
QString withoutMarker(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}
} // namespace

PressableAccessible::PressableAccessible(Pressable* control) : QAccessibleWidget(control, roleOf(control->kind())) {}

Pressable* PressableAccessible::control() const
{
    return static_cast<Pressable*>(widget());
}

QAccessible::Role PressableAccessible::role() const
{
    return roleOf(control()->kind());
}

QString PressableAccessible::text(QAccessible::Text t) const
{
    const Pressable* c = control();
    switch (t) {
    case QAccessible::Name:
        if (!c->accessibleName().isEmpty())
            return c->accessibleName();
        if (!c->text().isEmpty())
            return withoutMarker(c->text());
        if (c->kind() == Pressable::Kind::listItem)
            return firstText(c);
        // A check box on a row chooses the row's item; one above rows, what the text beside it names;
        // only a box with nothing to name it is called by its state.
        if (c->kind() == Pressable::Kind::checkBox) {
            for (const QWidget* w = c->parentWidget(); w; w = w->parentWidget())
                if (const auto* row = qobject_cast<const Pressable*>(w);
                    row && row->kind() == Pressable::Kind::listItem)
                    return QAccessible::queryAccessibleInterface(const_cast<Pressable*>(row))->text(QAccessible::Name);
            if (const QString beside = besideText(c); !beside.isEmpty())
                return beside;
            return c->accessibleDescription();
        }
        return c->toolTip();
    case QAccessible::Description: {
        // What repeats the name (a tooltip with the title, say) is no description.
        QString said = !c->accessibleDescription().isEmpty() ? c->accessibleDescription() : c->toolTip();
        if (said == text(QAccessible::Name))
            said.clear();
        if (!c->whyUnchoosable().isEmpty())
            said = said.isEmpty() ? c->whyUnchoosable() : said + QStringLiteral(". ") + c->whyUnchoosable();
        return said;
    }
    case QAccessible::Value:
        return c->kind() == Pressable::Kind::menuButton ? withoutMarker(c->text()) : QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

QRect PressableAccessible::rect() const
{
    return Accessible::screenRect(widget());
}

QAccessible::State PressableAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const Pressable* c = control();
    if (Accessible::isIgnored(c)) {
        s.invisible = true;
        return s;
    }
    s.pressed = c->isDown();
    if (checks(c->kind())) {
        s.checkable = true;
        s.checked = c->checkState() == Qt::Checked;
        s.checkStateMixed = c->checkState() == Qt::PartiallyChecked;
    }
    if (c->kind() == Pressable::Kind::listItem || c->kind() == Pressable::Kind::tab) {
        s.selectable = c->whyUnchoosable().isEmpty();
        s.selected = c->isSelected();
    }
    if (c->kind() == Pressable::Kind::menuButton)
        s.hasPopup = true;
    if (const std::optional<bool> open = c->expanded()) {
        s.expandable = true;
        s.expanded = *open;
        s.collapsed = !*open;
    }
    if (c->standsForFocus()) {
        // The row stands for its list, which holds the keyboard.
        const QWidget* holder = QApplication::focusWidget();
        s.focusable = true;
        s.focused = holder && (holder == c || holder->isAncestorOf(c));
    }
    return s;
}

QStringList PressableAccessible::actionNames() const
{
    QStringList names;
    if (!control()->isEnabled())
        return names;
    names << (checks(control()->kind()) ? toggleAction() : pressAction());
    if (control()->focusPolicy() != Qt::NoFocus)
        names << setFocusAction();
    return names;
}

void PressableAccessible::doAction(const QString& actionName)
{
    Pressable* c = control();
    if (!c->isEnabled())
        return;
    if (actionName == pressAction() || actionName == toggleAction())
        c->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QList<QAccessibleInterface*> PressableAccessible::readChildren() const
{
    QList<QAccessibleInterface*> read;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* c = QAccessibleWidget::child(i);
        const QObject* o = c ? c->object() : nullptr;
        if (c && !(o && o->isWidgetType() && Accessible::isIgnored(static_cast<const QWidget*>(o))))
            read << c;
    }
    return read;
}

int PressableAccessible::childCount() const
{
    return int(readChildren().size());
}

QAccessibleInterface* PressableAccessible::child(int index) const
{
    return readChildren().value(index);
}

int PressableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return int(readChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QStringList PressableAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction() || actionName == toggleAction())
        return {QStringLiteral("Space"), QStringLiteral("Return")};
    return {};
}

} // namespace tidora
