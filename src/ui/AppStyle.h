#pragma once

class QApplication;
class QPalette;

namespace tidora {

/// The application's look wherever Qt would otherwise draw its own: the interface font, slim quiet
/// scroll bars, rounded tooltips, the menu bar and rounded menus in the palette, and Qt's own texts
/// (text-field menus, standard buttons) through the translation tables. Main thread; applied once, right after the
/// application object exists.
namespace AppStyle {
void apply(QApplication& app);
/// Switches the application's palette to dark or back to light; the views built before keep the
/// colours they were built with, so the window builds its content anew on the change.
void setDark(bool dark);
/// The palette of the dark appearance.
QPalette darkPalette();
} // namespace AppStyle

} // namespace tidora
