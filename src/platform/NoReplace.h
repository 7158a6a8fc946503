// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// Moving a file to a new name without ever replacing what is there. Blocking; any thread. Every
/// result is 0 for success or an errno value; EEXIST means the name was taken and nothing changed.
namespace NoReplace {

/// renameat2 with RENAME_NOREPLACE; where a file system lacks it (EINVAL), a hard link plus unlink
/// for files, or a last look before a plain rename for folders.
int rename(int fromFd, const char* from, int toFd, const char* to);

/// Moves the item at `from` to `to`. On one file system a rename; across file systems (EXDEV) a
/// regular file is copied to a temporary name beside `to`, flushed with its folder, renamed to `to`
/// without replacing, and only then is the source removed. When any step fails, the copy goes and
/// the source stays as it was. Folders, links and special files are never copied (EXDEV stands).
int move(const QString& from, const QString& to);

/// `move` into the folder open at `toFd` (an O_PATH handle will do) under `toName`: the folders of
/// the destination are not looked up again, so one that has become a link cannot redirect the move.
int moveInto(const QString& from, int toFd, const QByteArray& toName);

/// The copy half of `move` on its own, for a regular file: also usable on one file system, so it
/// can be tested there.
int copyAcross(const QString& from, const QString& to);

} // namespace NoReplace

} // namespace tidora
