// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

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
/// Each folder with its name, the key between "XDG_" and "_DIR" ("DOWNLOAD", "PICTURES"…), in file
/// order; a later line for a key comes after the earlier one, so the last one is the one that holds.
QList<std::pair<QString, QString>> parseNamed(const QByteArray& text, const QString& home);
/// The file's text; empty when it is missing or unreadable.
QByteArray readText(const QString& home);

} // namespace XdgUserDirs

} // namespace tidora
