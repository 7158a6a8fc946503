// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <functional>

namespace tidora {

/// Opens a web address in the desktop's browser, or a file or folder with the desktop's own
/// application (a folder in its file manager). When nothing could be started the handler the
/// application installs hears of it (it says so in a notice), never only the log. Main thread.
namespace DesktopOpen {

using Opener = std::function<bool(const QUrl&)>;

/// Opens `url`; false, after the failure handler has been told, when nothing could be started.
bool open(const QUrl& url);
/// Replaces the desktop's opener (a test's stand-in); null restores it.
void setOpener(Opener opener);
/// Hears of each address that could not be opened; null hears nothing.
void setFailureHandler(std::function<void(const QUrl&)> handler);

} // namespace DesktopOpen
} // namespace tidora
