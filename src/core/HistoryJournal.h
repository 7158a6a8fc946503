// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"
#include "platform/UniqueFd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace tidora {

class Trash;

/// What a clean-up is about to move, written down before it moves it: one file per run (named by the
/// run's history entry) beside the history file, one line per item, synced to disk before the move.
/// When the process dies between a move and the history write that records it, the next start finds
/// the note, looks for its items in the Trash by their .trashinfo records and puts them into the
/// history, so undo can still bring them back.
///
/// A running clean-up holds a lock on its note (and a shared one on the folder's lock file) for as
/// long as the note may still gain items; the kernel lets go of both when the process dies, whatever process
/// later gets its number. Only a note nobody holds is taken for a crashed run's: a reader that
/// cannot lock it leaves it alone. Blocking functions; any thread.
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

/// A running clean-up's note, open and locked while the object lives: it is the run's alone until
/// then. Dropping it ends the hold, not the note.
class LiveNote {
public:
    /// Opens the note of run `header` in `folder` (made with its header line, synced, when new) and
    /// takes its locks, waiting for a reader that has it for a moment. Null when it cannot be
    /// written or locked.
    static std::unique_ptr<LiveNote> open(const QString& folder, const HistoryEntry& header);

    /// Adds `intents` and syncs them to disk. False when they could not be written, or when the note
    /// is no longer under its name, where the next start would look for it.
    bool add(const QList<Intent>& intents);

private:
    LiveNote(QByteArray path, UniqueFd runs, UniqueFd note)
        : m_path(std::move(path)), m_runs(std::move(runs)), m_note(std::move(note))
    {
    }

    QByteArray m_path;
    UniqueFd m_runs;
    UniqueFd m_note;
};

/// Adds `intents` to the note of the run `header` (made with its header line when new), syncs it to
/// disk and lets it go, as a run that ended there would leave it. False when it could not be
/// written.
bool note(const QString& folder, const HistoryEntry& header, const QList<Intent>& intents);
/// Removes the note of run `id`; nothing when there is none.
void close(const QString& folder, const QUuid& id);
/// Every note in `folder` whose run is gone: one whose lock another process, or another hold in this
/// one, still has is left out. A line cut short by a crash is skipped; a note without a readable
/// header is skipped too.
QList<Note> read(const QString& folder);
/// An exclusive hold on the lock file of `folder` while no run holds a note in it, so none can start
/// meanwhile; none (-1) when a run is under way or the lock cannot be had.
UniqueFd holdIdle(const QString& folder);

/// The entries that `notes` add to `history`: for each run, the items it noted but did not record,
/// found in the Trash folders of `trash` by their record (original path = the judged path, deleted
/// no earlier than the run began, not already in any entry). An entry of the history keeps its place
/// and gains the items; a run with no entry becomes a new one. Runs with nothing to add give nothing.
QList<HistoryEntry> recover(const QList<Note>& notes, const QList<HistoryEntry>& history, const Trash& trash);

/// Removes the records a crash left in the Trash folders of `trash` without their item (only while a
/// hold from `holdIdle` keeps every run away, whose records look the same half-way): the record
/// is written before the item is renamed in, so a process killed in between leaves one whose item
/// never moved. A record that names an item of `notes` (its judged path), written no earlier than
/// that run began, with nothing under its name in the Trash while the item is still in its place,
/// is removed; so is one that is empty or does not parse, with nothing under its name in the Trash,
/// written since the earliest run of `notes` began, and a record Tidora was still writing under its
/// temporary name then. Returns how many went.
int removeStrayRecords(const QList<Note>& notes, const Trash& trash);

} // namespace HistoryJournal

} // namespace tidora
