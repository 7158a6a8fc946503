// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TrashedFile.h"

#include <QList>
#include <QString>

namespace tidora {

class Trash;

/// The blocking part of putting a recorded clean-up back: each item goes from where it was moved to
/// its original path, under a free name when that one is taken, never over anything. Runs on the
/// background pool with its own copy of the list; touches no store.
namespace HistoryRestore {

struct Result {
    /// Items that could not be put back in this attempt.
    int failed = 0;
    /// One per item, in order: true when it is back now or was already back.
    QList<bool> back;
    /// Items put back under a new name because their own was taken.
    int renamed = 0;

    bool operator==(const Result&) const = default;
};

/// Puts back every item of `files` not yet marked restored, through `trash` (which also drops the
/// item's record in the Trash). Missing parent folders are made, unless one of them would be a
/// package or an application's container. An item gone from the Trash counts as already back only
/// when no restore has tried it and the item at its original path has its recorded file number.
/// Afterwards folders under ~/Pictures that the moves left empty are removed (collected screenshots
/// live there). `home` is the user's home folder.
Result run(const QList<TrashedFile>& files, const QString& home, const Trash& trash);

/// Whether a folder with this name is a package the restore must not create (case-insensitive).
bool isPackageName(const QString& name);

} // namespace HistoryRestore

} // namespace tidora
