#pragma once

#include "platform/UniqueFd.h"

#include <QByteArray>

namespace tidora {

/// Reaching a folder one step at a time without following a link, so a folder on the way that has
/// become a link (another user swapped it, or a link was placed there) is refused instead of
/// leading somewhere nobody judged. Paths are absolute and cleaned; "." and ".." are refused.
/// Blocking; any thread; no state.
namespace LinkFree {

/// The folder at `path` as an O_PATH handle; none with `error` set on failure (ELOOP when a folder
/// on the way is a link).
UniqueFd openFolder(const QByteArray& path, int& error);

/// The same, making each missing folder on the way with mkdirat inside the folder opened just
/// before it (mode 0777 less the umask, as mkdir -p does).
UniqueFd makeFolders(const QByteArray& path, int& error);

} // namespace LinkFree

} // namespace tidora
