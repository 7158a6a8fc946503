#pragma once

#include <QByteArray>
#include <optional>

namespace tidora {

/// Plain reading and writing through descriptors, for files Tidora does not trust to be what their
/// name says (a .trashinfo, user-dirs.dirs, the history file). Any thread.
namespace FileIo {

/// The content of a regular file, at most `maxBytes` of it: opened non-blocking, never a FIFO or a
/// device. Absent (errno set) when it cannot be read or is no regular file; `followLink` false also
/// refuses a link in the last place.
std::optional<QByteArray> readRegular(const QByteArray& path, qsizetype maxBytes, bool followLink = true);
/// Writes all of `data`, going on after interruptions; false on a failure (errno set).
bool writeAll(int fd, const QByteArray& data);

} // namespace FileIo

} // namespace tidora
