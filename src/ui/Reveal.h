// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// Shows a file or folder in the desktop's file manager, selected in its folder: through the
/// org.freedesktop.FileManager1 D-Bus service when one answers, else by opening the folder that
/// holds it (`DesktopOpen`, which says so when nothing can open it). Returns at once; a file manager
/// that never answers changes nothing. Main thread.
namespace Reveal {
void show(const QString& path);
} // namespace Reveal

} // namespace tidora
