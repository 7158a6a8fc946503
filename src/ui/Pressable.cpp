// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Pressable.h"

#include "ui/Accessible.h"
#include "ui/AnimatedValue.h"
#include "ui/FocusRing.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QAccessible>
#include <QKeyEvent>

namespace tidora {

Pressable::Pressable(Kind kind, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_hoverSpring(Motion::press()), m_pressSpring(Motion::press()),
      m_hover(new AnimatedValue(0, this)), m_press(new AnimatedValue(0, this))
{
    Accessible::install();
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Painted by hand: the roles of a button would hand every label inside (a row's texts, a card's
    // figures) the button text colour instead of its own.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // A row of a list or a tab of a picker is no stop of its own: its list or picker is the stop of
    // the Tab key, and the arrows move between its rows.
    setFocusPolicy(kind == Kind::listItem || kind == Kind::tab ? Qt::NoFocus : Qt::TabFocus);
    connect(m_hover, &AnimatedValue::changed, this, &Pressable::pressStateChanged);
    connect(m_press, &AnimatedValue::changed, this, &Pressable::pressStateChanged);
    connect(this, &Pressable::pressStateChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1, m_pressSpring); });
    connect(this, &QAbstractButton::released, this, [this] { m_press->animateTo(0, m_pressSpring); });
    connect(this, &QAbstractButton::toggled, this, [this] { announceState(); });
}

void Pressable::setCheckState(Qt::CheckState state)
{
    if (state == m_check)
        return;
    m_check = state;
    announceState();
}

Qt::CheckState Pressable::checkState() const
{
    if (isCheckable())
        return isChecked() ? Qt::Checked : Qt::Unchecked;
    return m_check;
}

void Pressable::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    announceState();
    Q_EMIT selectedChanged(selected);
}

void Pressable::setStandsForFocus(bool current)
{
    if (current == m_standsForFocus)
        return;
    m_standsForFocus = current;
    announceState();
}

void Pressable::setWhyUnchoosable(const QString& why)
{
    if (why == m_whyUnchoosable)
        return;
    m_whyUnchoosable = why;
    announceState();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void Pressable::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Pressable::setFocusRadius(qreal radius)
{
    FocusRing::setRadius(this, radius);
}

qreal Pressable::hoverAmount() const
{
    return m_hover->value();
}

qreal Pressable::pressAmount() const
{
    return m_press->value();
}

void Pressable::setPressScale(qreal scale)
{
    if (m_pressScale == 1 && scale != 1)
        connect(m_press, &AnimatedValue::changed, this,
                [this](qreal v) { LayerEffect::of(this)->setScale(1 + (m_pressScale - 1) * v); });
    m_pressScale = scale;
}

void Pressable::announceState()
{
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    changed.selected = true;
    changed.focused = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Pressable::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own (pressed on the way down, clicked on the way up); Enter clicks at once,
    // as the desktop's buttons do.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat() && isEnabled())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Pressable::enterEvent(QEnterEvent* event)
{
    m_hover->animateTo(1, m_hoverSpring);
    QAbstractButton::enterEvent(event);
}

void Pressable::leaveEvent(QEvent* event)
{
    m_hover->animateTo(0, m_hoverSpring);
    QAbstractButton::leaveEvent(event);
}

void Pressable::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Q_EMIT pressStateChanged();
}

} // namespace tidora
