// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tidora::test {

/// The screens described below, in the file the offscreen platform reads; a child run as another user
/// is handed a copy it can read (ChildProcess).
inline constexpr char kOffscreenScreensFile[] = TIDORA_SOURCE_DIR "/tests/support/offscreen-screens.json";

/// The platform to run on with the screens described in `file` (QT_QPA_PLATFORM's value).
inline QByteArray offscreenScreensPlatform(const QByteArray& file)
{
    return "offscreen:configfile=" + file;
}

/// Before the QApplication exists: the offscreen platform with two screens instead of its own 800 ×
/// 800 one, which is smaller than the window's minimum. "desk" (1920 × 1200, the first) is where
/// windows open; "small" (1067 × 600) is the room a 1600 × 1000 screen leaves a window once the
/// desktop scales its text by 1.5 on X11 (Qt then scales the whole interface: 1067 × 667 points) and
/// its top bar and the window's title bar take their share. A platform chosen by the caller stays.
inline void useOffscreenScreens()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", offscreenScreensPlatform(kOffscreenScreensFile));
}

} // namespace tidora::test
