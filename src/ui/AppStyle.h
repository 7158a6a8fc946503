// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class QPalette;

namespace tidora {

class DesktopSettings;

/// The application's look wherever Qt would otherwise draw its own: the interface font, slim quiet
/// scroll bars, rounded tooltips, the menu bar and rounded menus in the palette, and Qt's own texts
/// (text-field menus, standard buttons) in the interface language (`QtCatalogue`). Main thread; applied once, right
/// after the application object exists.
namespace AppStyle {
void apply(QApplication& app);
/// Switches the application's palette to dark or back to light; the views built before keep the
/// colours they were built with, so the window builds its content anew on the change.
void setDark(bool dark);
/// The palette of the dark appearance.
QPalette darkPalette();
/// Stronger text and lines while the desktop asks for higher contrast (`Palette::highContrast`); the
/// application's palette changes with it, so the window builds its content anew.
void setHighContrast(bool on);
/// The desktop's text-scaling factor on every font made from now on (`Fonts::setDesktopTextScale`);
/// the application's font changes with it, so the window builds its content anew.
void setDesktopTextScale(qreal factor);
/// Whether the platform puts the desktop's text scaling into Qt's font DPI itself: on X11 the
/// desktop's Xft.dpi carries it (GNOME's settings daemon multiplies it in), elsewhere nothing does.
bool platformScalesText();
/// Follows `desktop` from now on: light or dark, contrast, reduced motion and text scaling.
void followDesktop(DesktopSettings& desktop);
} // namespace AppStyle

} // namespace tidora
