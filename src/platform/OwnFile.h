// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

Q_DECLARE_LOGGING_CATEGORY(lcOwnFiles)

namespace tidora {

/// Tidora's own files in its cache, data and config folders (packages.bin, history.json and its
/// notes, Tidora.conf, the instance lock), handled as warily as other products' files: whoever can
/// write such a folder (a shared cache folder, a mistake, another user) may have put a link, a FIFO or
/// a device where the file belongs, or a file of their own making. So a file is read only when it is
/// a regular file that is the user's alone (`isUsersAlone`; never through a link, opened
/// non-blocking, within a size cap), and written through a private temporary file in the same folder
/// renamed over a regular file or over nothing. Whatever else stands in a file's place is set aside as
/// "<name>.aside-<seconds>" with a note in the log ("tidora.files"), never followed nor removed, and
/// the file is made anew. What Tidora keeps is private: its files are closed to other users (0600)
/// and its folders too (0700). Blocking; any thread.
namespace OwnFile {

/// What stands where a file of Tidora's belongs.
enum class Found {
    file,      ///< a regular file within the cap
    nothing,   ///< no entry at all
    link,      ///< a symbolic link, wherever it leads
    special,   ///< a FIFO, device or socket
    folder,    ///< a folder
    notOwn,    ///< a regular file another user owns or can write: anyone may have written it
    tooLarge,  ///< a regular file past the cap
    unreadable ///< cannot be told or opened (errno says why)
};

/// Whether what was found is not a file of Tidora's at all, and so is set aside rather than read or
/// replaced: a link, a special file, a folder, or a file that is not the user's alone.
bool isForeign(Found found);

/// Whether what `st` describes is the user's alone: the user owns it and nobody else can write it,
/// neither everyone nor a group that holds anyone but the user. A group of the user's own (named after
/// them, their primary group, without other members), which distributions that give every user a
/// group write with umask 002, shares it with nobody. A link counts by its owner alone.
bool isUsersAlone(const struct stat& st);

/// Whether a folder of Tidora's (its data, config or cache folder, the notes folder) stands at `path`
/// to be read and written: one that is the user's alone, reached through no link but one the user made
/// to a folder of theirs (or the system's, above it). Another user's folder, a link another user made
/// or one that leads to a folder not the user's alone, and anything but a folder in its place are set
/// aside (a link itself, never where it leads), never opened or followed further; a folder of the
/// user's that others may read, enter or write is closed to them (what they may have put in it is
/// judged file by file as it is read), but one reached through the user's link is theirs and keeps its
/// mode. Everything is judged and changed through handles, so whatever takes the name after a look is
/// never changed instead. False when no such folder is there now: missing, a link of the user's that
/// leads nowhere, a link another user made above it, or what stood there could not be moved; nothing
/// in it is then to be read or written.
bool keepFolder(const QString& path);
/// `keepFolder`, and a missing folder is made private, with any missing folder above it.
bool makeFolder(const QString& path);

struct Opened {
    /// Open for reading, blocking reads; only when `found` is `file`.
    UniqueFd fd{};
    Found found = Found::nothing;
    /// The errno behind `unreadable` (EACCES, ELOOP…), else 0.
    int error = 0;
};

/// Opens Tidora's file at `path` for reading: without following a link in the last place, without
/// opening anything but a regular file of the user's alone (a device is not even opened),
/// non-blocking until it is known to be one, and only when it holds at most `limit` bytes. Nothing is
/// moved; a file others may read is closed to them.
Opened open(const QString& path, qint64 limit);

/// Moves what stands at `path` to "<path>.aside-<seconds>" (or "-2", "-3"… after it when taken)
/// without replacing anything, and notes it with `why` in the log. The new path; nothing (errno
/// set) when it could not be moved.
std::optional<QString> setAside(const QString& path, const char* why);

/// Like `open`, but a link, special file or folder in the file's place is set aside first, so the
/// file can be made again; `movedTo` tells where it went.
Opened openOrClear(const QString& path, qint64 limit, QString* movedTo = nullptr);

/// The whole content of Tidora's file at `path` (see `openOrClear`); nothing when there is no
/// such file to read: missing, set aside, unreadable, larger than `limit`, or grown past it while
/// read.
std::optional<QByteArray> read(const QString& path, qint64 limit);

/// For a file that a library opens by its name (QSettings, QLockFile): leaves only a regular file of
/// the user's alone within `limit`, closed to others, or nothing, at `path`; anything else is set
/// aside. A regular file past the cap is set aside too, since the library would read it whole. Returns
/// where it went; empty when nothing moved.
QString clearWay(const QString& path, qint64 limit);

/// Writes one of Tidora's files in one step: the content goes to a hidden temporary file in the
/// same folder (created afresh, never through a link; the folder opened as `keepFolder` judges it and
/// only while it is the user's alone), is synced, and then renamed over the file,
/// which replaces a regular file or nothing: whatever else stands there is set aside first. A crash
/// or a full disk leaves the old file or the new one, never a mix. The writer cancels on destruction
/// unless committed.
class Writer {
public:
    explicit Writer(QString path, mode_t mode = 0600);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Creates the temporary file; false (errno set) when the folder cannot take it.
    bool open();
    /// Appends to the temporary file; false on a failure, after which commit fails too.
    bool write(QByteArrayView data);
    /// Renames the temporary file into place as above and syncs the folder. With `replace` false,
    /// a file already at the path is left alone and the commit fails with EEXIST.
    bool commit(bool replace = true);
    /// Drops the temporary file.
    void cancel();

private:
    QString m_path;
    mode_t m_mode;
    UniqueFd m_folder;
    UniqueFd m_file;
    QByteArray m_temp;
    bool m_failed = false;
};

/// `Writer` in one call.
bool write(const QString& path, QByteArrayView data);

} // namespace OwnFile

} // namespace tidora
