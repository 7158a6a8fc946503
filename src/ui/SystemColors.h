// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace tidora {

/// The desktop's semantic colours as Tidora draws them (the light values of the platform the
/// interface was designed on; the dark ones when the application palette is dark; stronger inks
/// and lines while the desktop asks for higher contrast, `Palette::highContrast`). Main thread.
namespace SystemColors {
bool isDark();
/// Primary, secondary and tertiary text (also the "primary"/"secondary" foreground colours).
QColor primary();
QColor secondary();
QColor tertiary();
QColor separator();
/// The plate of cards and tiles ("the environment's background").
QColor background();
/// The window behind the panes.
QColor windowBackground();
QColor accent();
QColor blue();
QColor green();
QColor gray();
QColor purple();
QColor indigo();
QColor red();
/// True when `c` is the secondary colour (pills replace it by gray for their fill).
bool isSecondary(const QColor& c);
} // namespace SystemColors

} // namespace tidora
