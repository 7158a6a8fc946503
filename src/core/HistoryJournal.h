// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

class Trash;

/// What a clean-up is about to move, written down before it moves it: one file per run (named by the
/// run's history entry) beside the history file, one line per item, synced to disk before the move.
/// When the process dies between a move and the history write that records it, the next start finds
/// the note, looks for its items in the Trash by their .trashinfo records and puts them into the
/// history, so undo can still bring them back. Blocking functions; any thread; no state.
namespace HistoryJournal {

/// One item a run is about to move.
struct Intent {
    QString original; ///< the target as the run records it
    QString judged;   ///< where the item is, its folders' links resolved: what the Trash's record will name
    qint64 size = 0;

    bool operator==(const Intent&) const = default;
};

/// A run's note as found on disk.
struct Note {
    QString file;
    HistoryEntry header; ///< the run's entry without files
    QList<Intent> intents;
};

/// The folder of the notes that belong to the history file `historyFile`.
QString folderFor(const QString& historyFile);
/// The note of run `id` in `folder`.
QString fileFor(const QString& folder, const QUuid& id);

/// Adds `intents` to the note of the run `header` (made with its header line when new) and syncs
/// it to disk. False when it could not be written.
bool note(const QString& folder, const HistoryEntry& header, const QList<Intent>& intents);
/// Removes the note of run `id`; nothing when there is none.
void close(const QString& folder, const QUuid& id);
/// Every note in `folder`. A line cut short by a crash is skipped; a note without a readable header
/// is skipped too.
QList<Note> read(const QString& folder);

/// The entries that `notes` add to `history`: for each run, the items it noted but did not record,
/// found in the Trash folders of `trash` by their record (original path = the judged path, deleted
/// no earlier than the run began, not already in any entry). An entry of the history keeps its place
/// and gains the items; a run with no entry becomes a new one. Runs with nothing to add give nothing.
QList<HistoryEntry> recover(const QList<Note>& notes, const QList<HistoryEntry>& history, const Trash& trash);

/// Removes the records a crash left in the Trash folders of `trash` without their item: the record
/// is written before the item is renamed in, so a process killed in between leaves one whose item
/// never moved. A record that names an item of `notes` (its judged path), written no earlier than
/// that run began, with nothing under its name in the Trash while the item is still in its place,
/// is removed; so is one that is empty or does not parse, with nothing under its name in the Trash,
/// written since the earliest run of `notes` began, and a record Tidora was still writing under its
/// temporary name then. Returns how many went.
int removeStrayRecords(const QList<Note>& notes, const Trash& trash);

} // namespace HistoryJournal

} // namespace tidora
