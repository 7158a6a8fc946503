// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <optional>

namespace tidora {

/// Plain reading and writing through descriptors, for files Tidora does not trust to be what their
/// name says (a .trashinfo, user-dirs.dirs, the history file). Any thread.
namespace FileIo {

/// A descriptor of a regular file opened for reading, non-blocking, never a FIFO or a device; -1
/// with errno set otherwise (EISDIR for a folder). `followLink` false also refuses a link in the last
/// place. The caller closes it.
int openRegular(const QByteArray& path, bool followLink = true);
/// Reads up to `size` bytes, going on after interruptions; 0 at the end, -1 on a failure (errno set).
qsizetype readSome(int fd, char* into, qsizetype size);
/// The content of a regular file, at most `maxBytes` of it: opened non-blocking, never a FIFO or a
/// device. Absent (errno set) when it cannot be read or is no regular file; `followLink` false also
/// refuses a link in the last place.
std::optional<QByteArray> readRegular(const QByteArray& path, qsizetype maxBytes, bool followLink = true);
/// Writes all of `data`, going on after interruptions; false on a failure (errno set).
bool writeAll(int fd, const QByteArray& data);

} // namespace FileIo

} // namespace tidora
