// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace tidora {

class Trash;

/// Reading the history file at start, off the main thread: what it holds, what a crash left to mend,
/// or why it cannot be read and what was done with the file. Blocking; any thread.
namespace HistoryLoad {

struct Result {
    QList<HistoryEntry> entries;
    /// Entry identifier → place in `entries` counted from the oldest entry (the store's index).
    QHash<QUuid, qsizetype> positions;
    /// False when the file on disk must not be replaced: it could not be read and could not be set
    /// aside either, so a save would lose what it holds.
    bool writable = true;
    /// Words for the user when the file could not be used as it was; empty when all went well.
    QString problem;
    /// The list differs from the file (identifiers made unique, crashed clean-ups recovered).
    bool changed = false;
    /// Notes of clean-ups that are now wholly in `entries`; they go once that is on disk.
    QStringList settledNotes;
};

/// Reads `file`. Missing: empty. Unreadable (no permission; a link, FIFO, device or folder in its
/// place, never followed; past HistoryFile::kMaxFileBytes): moved aside as
/// "<name>.unreadable-<seconds>.json" so the history can start afresh, or, when that fails too, left
/// in place with saving refused. Undecodable: copied aside as "<name>.broken-<seconds>.json" and
/// started empty, or saving refused when the copy fails. An identifier met a second time gets a new
/// one. Clean-ups that noted items they never recorded (a crash) are recovered from the Trash of
/// `trash`.
Result run(const QString& file, const Trash& trash);

} // namespace HistoryLoad

} // namespace tidora
