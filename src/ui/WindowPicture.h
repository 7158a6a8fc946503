// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

class QWidget;

namespace tidora::WindowPicture {

/// How many times the window holding `widget` has begun drawing itself on screen, counted from the
/// first call for that window. A view notes it when it is shown; a later, larger count means the
/// window has drawn it since. Main thread.
quint64 paints(const QWidget* widget);

/// The picture `widget` shows in its window. Copied from the pixels the window last drew when it
/// has drawn since `shownAt` (a count from paints() taken when the widget was shown): a copy costs
/// nothing next to drawing the whole view again, which grab() does and the fallback still does.
QPixmap of(QWidget* widget, quint64 shownAt);

/// What `window` shows in `area` (its own coordinates), with every update it still owes drawn first.
/// Copied from the window's pixels; null when the window has none to copy (not on screen, or not
/// drawn into an image), and the caller draws the area itself.
QPixmap area(QWidget* window, const QRect& area);

} // namespace tidora::WindowPicture
