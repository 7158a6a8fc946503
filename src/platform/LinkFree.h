// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QList>
#include <optional>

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

/// One folder, file or link by its identity on disk. The birth time tells an item apart from a
/// later one given the same inode number once the first is gone (0 where the file system keeps none).
struct Step {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornSec = 0;
    quint32 bornNsec = 0;

    bool operator==(const Step&) const = default;
    /// What `name` in the folder open at `dirFd` is, the item itself when it is a link; the folder
    /// itself when `name` is empty. None with errno set when it cannot be looked at.
    static std::optional<Step> at(int dirFd, const char* name);
};

/// What a walk went through: every folder it opened and every link it took, in order, and the folder
/// it reached, spelled without links.
struct Trail {
    QList<Step> steps;
    QByteArray real;
};

/// The folder at `path` as an O_PATH handle; none with `error` set on failure (ELOOP when a folder
/// on the way is a link that is not taken). With `trail`, records the way.
UniqueFd openFolder(const QByteArray& path, int& error, Links links = Links::refused, Trail* trail = nullptr);

/// The same, making each missing folder on the way with mkdirat inside the folder opened just
/// before it (mode 0777 less the umask, as mkdir -p does).
UniqueFd makeFolders(const QByteArray& path, int& error, Links links = Links::refused);

} // namespace LinkFree

} // namespace tidora
