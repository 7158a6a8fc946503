#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace tidora {

/// Where Tidora keeps its own things on this machine.
namespace AppPaths {
/// $HOME, read each time so tests can point it at a fixture home.
QString home();
/// Tidora's data folder ($XDG_DATA_HOME/Tidora), created on demand; holds history.json.
QString dataDir();
/// Tidora's cache folder ($XDG_CACHE_HOME/Tidora), not created here: what it holds can be made
/// again, so a process that cannot write there does without.
QString cacheDir();
/// The user-defaults store: an INI file under $XDG_CONFIG_HOME/Tidora.
std::unique_ptr<QSettings> defaults();
/// Keeps Tidora's own settings and data under `folder` (in its "config" and "data" folders) instead of
/// the XDG folders, for the tools that draw a home without changing it; empty goes back to the XDG
/// folders. Call before other threads start.
void keepOwnFilesIn(const QString& folder);
} // namespace AppPaths

} // namespace tidora
