// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tidora {

/// Reading other products' files without trusting them: an Info.plist, a preference or backup list,
/// a .strings table. Only regular files are opened (also behind a link), never a FIFO, device or
/// socket, so a planted special file cannot hang or flood the reader; and reading never marks a file
/// used. Stateless; any thread.
namespace SafeRead {

/// Enough for any property list or text table a scan reads; larger files are not what they claim.
inline constexpr qint64 kDefaultLimit = 8 * 1024 * 1024;

/// The whole content of the regular file at `path` when it holds at most `limit` bytes; nothing for
/// anything else (missing, unreadable, special file, larger, changed to one of those while read).
std::optional<QByteArray> file(const QString& path, qint64 limit = kDefaultLimit);

/// openat(2) with O_NOATIME added where the kernel allows it (the caller owns the file, or is root),
/// so Tidora's own reads leave the access time, the "last used" date it shows, as it was. Same
/// result and errno as openat otherwise.
int openAt(int dirFd, const char* path, int flags);

} // namespace SafeRead

} // namespace tidora
