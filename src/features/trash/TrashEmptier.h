// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// Emptying the Trash for good: every entry of `files/` in each Trash folder, with its `.trashinfo`.
/// Works only through descriptors opened without following links (openat/unlinkat with O_NOFOLLOW),
/// so a link in the Trash is removed itself and never leads the deletion anywhere else, and a folder
/// swapped for a link halfway cannot redirect it. It never leaves the volume of the Trash folder: a
/// folder on which another volume is mounted (or bound) is left alone and reported, as
/// `rm --one-file-system` does. The walk is iterative and holds a bounded number of folders open,
/// so neither handles nor memory grow with the depth of a tree or the length of its names. Folders
/// without write or read permission for their owner (a Go module cache is read-only) are made
/// accessible on the way down. Blocking; any thread; needs no Qt event loop.
namespace TrashEmptier {

struct Report {
    /// Top-level items that are gone.
    int removed = 0;
    /// "path: reason" for each item that stayed, in the order met.
    QStringList failures;

    bool ok() const { return failures.isEmpty(); }
};

/// Empties each Trash folder of `folders` (absolute paths of folders holding `files/` and `info/`).
/// A folder that does not exist, or that belongs to another user, is skipped; one that cannot be
/// opened counts as a failure.
Report empty(const QStringList& folders);

} // namespace TrashEmptier

} // namespace tidora
