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
/// The user-defaults store: an INI file under $XDG_CONFIG_HOME/Tidora, or the file `useDefaultsFile`
/// chose.
std::unique_ptr<QSettings> defaults();
/// Keeps the defaults in `file` (absolute; an empty text goes back to the usual file), for a tool
/// that shows a home without writing the home's own settings. Call before anything reads them.
void useDefaultsFile(const QString& file);
} // namespace AppPaths

} // namespace tidora
