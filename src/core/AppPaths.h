// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace tidora {

/// Where Tidora keeps its own things on this machine.
namespace AppPaths {
/// $HOME, read each time so tests can point it at a fixture home.
QString home();
/// Tidora's data folder ($XDG_DATA_HOME/Tidora), created on demand and kept the user's alone
/// (OwnFile::makeFolder); holds history.json.
QString dataDir();
/// Tidora's cache folder ($XDG_CACHE_HOME/Tidora), not created here: what it holds can be made
/// again, so a process that cannot write there does without.
QString cacheDir();
/// A few dozen keys; a larger file in the settings' place is not Tidora's.
inline constexpr qint64 kMaxDefaultsBytes = 4 * 1024 * 1024;
/// What a lock file holds: a process id, a program and a host name.
inline constexpr qint64 kMaxLockBytes = 64 * 1024;
/// The user-defaults store: an INI file under $XDG_CONFIG_HOME/Tidora, private (0600, its folder
/// 0700). A link, FIFO, device, folder, oversized file or file not the user's alone in the place of
/// that file or of its lock is set aside first (OwnFile), so QSettings never reads or writes through
/// one; so is a folder not the user's alone in the folder's place.
std::unique_ptr<QSettings> defaults();
/// Keeps Tidora's own settings and data under `folder` (in its "config" and "data" folders) instead of
/// the XDG folders, for the tools that draw a home without changing it; empty goes back to the XDG
/// folders. Call before other threads start.
void keepOwnFilesIn(const QString& folder);
} // namespace AppPaths

} // namespace tidora
