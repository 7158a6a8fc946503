// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace tidora {

/// What a screen reader reads of a widget given a role with `Accessible::setRole`: that role, its
/// accessible name and description, selected and focused for list items, and the value of a
/// progress bar or an indicator. Everything is read from the widget when asked. Owned by Qt's
/// cache of interfaces; main thread.
class TaggedAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TaggedAccessible(QWidget* widget);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

private:
    bool hasValue() const;
};

} // namespace tidora
