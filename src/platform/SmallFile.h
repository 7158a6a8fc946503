#pragma once

#include <QByteArray>
#include <optional>

namespace tidora {

/// Reads a small file of another program (a .trashinfo, user-dirs.dirs) without trusting it: opened
/// non-blocking, regular files only (never a FIFO or a device), at most `maxBytes` read. Any thread.
namespace SmallFile {

/// The content, or absent (errno set) when it cannot be read or is no regular file; `followLink`
/// false refuses a link in the last place.
std::optional<QByteArray> read(const QByteArray& path, qsizetype maxBytes, bool followLink = true);

} // namespace SmallFile

} // namespace tidora
