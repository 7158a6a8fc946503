#pragma once

class QApplication;

namespace tidora {

/// The application's look wherever Qt would otherwise draw its own: the interface font, slim quiet
/// scroll bars, rounded tooltips in the palette, and Qt's own texts (text-field menus, standard
/// buttons) through the translation tables. Main thread; applied once, right after the
/// application object exists.
namespace AppStyle {
void apply(QApplication& app);
} // namespace AppStyle

} // namespace tidora
