#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tidora {

/// The user's own folders as the desktop names them (~/.config/user-dirs.dirs, written by
/// xdg-user-dirs in the session's language: "~/문서", "~/Téléchargements"…). Any thread; the file is
/// read afresh on every call.
namespace XdgUserDirs {

/// The folders named in $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), as absolute cleaned
/// paths, in file order; `home` stands for $HOME. Empty when the file is missing or unreadable.
QStringList read(const QString& home);
/// The same from the file's text.
QStringList parse(const QByteArray& text, const QString& home);

} // namespace XdgUserDirs

} // namespace tidora
