// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// The names the Linux desktops give the captures they save: GNOME Shell's screenshot and screencast
/// names and GNOME Screenshot's, in every language they ship, and Spectacle's. A name counts only as a
/// whole: the desktop's words, then the date and time the desktop writes, then at most the counter it
/// adds to a name already taken, then the extension. Words alone ("Captura desde el dron.jpg") are no
/// capture name. Pure; any thread.
namespace DesktopCaptureNames {

/// Whether `fileName` is such a name, compared case-sensitively in composed form.
bool matches(const QString& fileName);

} // namespace DesktopCaptureNames

} // namespace tidora
