// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QRect>
#include <optional>
#include <utility>

class QWidget;

namespace tidora {

/// What a screen reader is told about the widgets that are not plain Qt controls: the pressable
/// controls read out through their own kind, and any other widget can be given a role (a list, an
/// item of one, an alert, a progress bar with its value) before it is first read. The interfaces
/// read the widget's state each time they are asked and hold nothing that can outlive it. Main
/// thread.
namespace Accessible {

/// Makes Qt ask here first for the interfaces of the application's widgets; once is enough.
void install();

/// The role `widget` reads out as. Call it before the widget is first read (in its constructor).
void setRole(QWidget* widget, QAccessible::Role role);
/// The role given with `setRole`, or `QAccessible::NoRole`.
QAccessible::Role role(const QWidget* widget);
/// A list item that is the chosen one (none: it cannot be chosen).
void setSelected(QWidget* widget, bool selected);
std::optional<bool> selected(const QWidget* widget);
/// A list item that stands for its list's focus: it reads out as focused while the list has it.
void setCurrentItem(QWidget* widget, bool current);
bool isCurrentItem(const QWidget* widget);
/// The figure a progress bar or an indicator shows, from 0 to `maximum`.
void setValue(QWidget* widget, double value, double maximum = 1);
/// The figure and its maximum, none when not given.
std::optional<std::pair<double, double>> value(const QWidget* widget);

/// Leaves `widget` out of what a screen reader reads: it repeats what the control around it says
/// (the box drawn on a card that is itself the check box). Call it before the widget is first read.
void setIgnored(QWidget* widget);
bool isIgnored(const QWidget* widget);

/// Tells a screen reader that `widget` appeared as an alert, to be read out at once.
void alert(QWidget* widget);
/// Where `widget` lies for a screen reader or a magnifier: in the screen's own pixels. Qt scales the
/// whole window by the desktop's text scaling on X11 and would report its own points.
QRect screenRect(const QWidget* widget);
/// `logical`, a rectangle in Qt's points on a screen at `screen` (its top left corner stays where
/// it is), in that screen's pixels at `scale` pixels a point.
QRect inScreenPixels(const QRect& logical, const QRect& screen, qreal scale);

/// Tells a screen reader that the focus moved to `item`, which stands for its list's focus.
void focusMoved(QWidget* item);
/// Tells a screen reader that what `widget` is called or says changed.
void nameChanged(QWidget* widget);

} // namespace Accessible
} // namespace tidora
