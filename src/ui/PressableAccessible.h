// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace tidora {

class Pressable;

/// What a screen reader reads of a pressable control: the role of its kind, its name (the
/// accessible name, else its title; a check box what it chooses, else its tooltip), its
/// description (with why a row cannot be chosen), its states (pressed, checkable and checked or
/// partly checked, selectable and selected, focused while it stands for its list's focus) and its
/// action (press, or toggle for check boxes and switches). Everything is read from the control when
/// asked. Owned by Qt's cache of interfaces; main thread.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(Pressable* control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
    /// The children a screen reader meets: those left out with `Accessible::setIgnored` are not.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    Pressable* control() const;
    QList<QAccessibleInterface*> readChildren() const;
};

} // namespace tidora
