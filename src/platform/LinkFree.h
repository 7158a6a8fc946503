#pragma once

#include "platform/UniqueFd.h"

#include <QByteArray>

namespace tidora {

/// Reaching a folder one step at a time without following a link, so a folder on the way that has
/// become a link (another user swapped it, or a link was placed there) is refused instead of
/// leading somewhere nobody judged. Paths are absolute and cleaned; "." and ".." are refused.
/// Blocking; any thread; no state.
namespace LinkFree {

/// Which links on the way are taken: none, or those owned by the user or by the system (the way back
/// from the Trash runs through the user's own links, e.g. a Documents folder kept on another disk;
/// nobody else can make a link owned by them).
enum class Links { refused, ownFollowed };

/// The folder at `path` as an O_PATH handle; none with `error` set on failure (ELOOP when a folder
/// on the way is a link that is not taken).
UniqueFd openFolder(const QByteArray& path, int& error, Links links = Links::refused);

/// The same, making each missing folder on the way with mkdirat inside the folder opened just
/// before it (mode 0777 less the umask, as mkdir -p does).
UniqueFd makeFolders(const QByteArray& path, int& error, Links links = Links::refused);

} // namespace LinkFree

} // namespace tidora
