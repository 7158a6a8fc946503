// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Spring.h"

#include <QAbstractButton>
#include <optional>

namespace tidora {

class AnimatedValue;

/// What every hand-painted control that can be pressed shares, so each one is reached, pressed
/// and read out the same way: a stop of the Tab key with the focus ring round its shape, Space and
/// Enter press it, the pointer's hover and the press as springing amounts for its painting, and
/// what a screen reader is told (its kind's role, its name, description and states: checked for
/// check boxes and switches, selected for rows and tabs). A subclass only paints and adds its own
/// behaviour. `clicked()` is the action. Main thread.
class Pressable : public QAbstractButton {
    Q_OBJECT
public:
    /// What the control is to a screen reader.
    enum class Kind { button, link, checkBox, toggle, listItem, tab, menuButton };

    explicit Pressable(Kind kind = Kind::button, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    /// Check boxes and switches that keep no state of their own report the one their caller shows.
    void setCheckState(Qt::CheckState state);
    Qt::CheckState checkState() const;
    /// A row or a tab that is the chosen one.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    /// A row of a list that stands for the list's focus (the list is the stop of the Tab key, the
    /// arrows move between its rows): it reads out as focused while the list has the focus.
    void setStandsForFocus(bool current);
    bool standsForFocus() const { return m_standsForFocus; }
    /// A row whose item cannot be chosen (it shows no box) reads out as not selectable, with `why` as
    /// its description; empty: it can be chosen again.
    void setWhyUnchoosable(const QString& why);
    QString whyUnchoosable() const { return m_whyUnchoosable; }
    /// A control that opens and closes something (a disclosure) reads out whether it is open.
    void setExpanded(bool expanded);
    std::optional<bool> expanded() const { return m_expanded; }
    /// The corner radius of the focus ring (a capsule by default).
    void setFocusRadius(qreal radius);

    /// The pointer's presence and the press, each 0 to 1 as drawn now.
    qreal hoverAmount() const;
    qreal pressAmount() const;

Q_SIGNALS:
    /// The drawn hover or press amount moved.
    void pressStateChanged();
    /// `setSelected` changed whether it is the chosen one.
    void selectedChanged(bool selected);

protected:
    /// How the hover and the press spring (the press motion for both unless set).
    void setHoverSpring(const Spring& spring) { m_hoverSpring = spring; }
    void setPressSpring(const Spring& spring) { m_pressSpring = spring; }
    /// Shrinks the whole control to `scale` about its centre while pressed (1: no shrinking).
    void setPressScale(qreal scale);
    AnimatedValue* hoverValue() const { return m_hover; }
    AnimatedValue* pressValue() const { return m_press; }
    /// Tells a screen reader that a state it reads changed.
    void announceState();

    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Kind m_kind;
    Qt::CheckState m_check = Qt::Unchecked;
    bool m_selected = false;
    bool m_standsForFocus = false;
    std::optional<bool> m_expanded;
    QString m_whyUnchoosable;
    qreal m_pressScale = 1;
    Spring m_hoverSpring;
    Spring m_pressSpring;
    AnimatedValue* m_hover;
    AnimatedValue* m_press;
};

} // namespace tidora
