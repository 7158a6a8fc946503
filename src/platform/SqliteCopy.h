// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3_stmt;

namespace tidora {

/// Another product's SQLite database, read from a copy and read-only: the product's own file is never
/// opened by SQLite, locked or written, and nothing is created beside it. A query runs on a budget
/// (steps, rows, length of a value), so a database built to be endless or huge costs a bounded
/// effort and reads as unreadable. Any thread.
namespace SqliteCopy {

/// How much a read may cost before the database counts as unreadable.
struct Limits {
    /// The database file, and each of its logs; a client's list of folders is far smaller.
    qint64 fileBytes = 128 * 1024 * 1024;
    /// Virtual machine instructions of one query.
    qint64 steps = 20'000'000;
    int rows = 10'000;
    /// One value; a path is at most a few kilobytes.
    int textBytes = 64 * 1024;
};

/// What one question to a database found.
struct Texts {
    /// The first column of each row, as text; empty values are left out.
    QStringList values;
    /// Whether the database file is there at all.
    bool found = false;
    /// Whether `values` is the whole answer: false when the database was found and could not be read
    /// in full (damaged, the table missing or no real table, a limit passed); `values` then holds the
    /// rows read before.
    bool complete = false;
};

/// Runs `sql` on the database whose whole file is `database` (as the safe reader gave it), calling
/// `row` with each result row; a file in WAL mode reads as its main file holds it. False when it is no
/// database, `sql` does not fit it (a table or column missing) or the step budget ran out.
bool query(QByteArray database, const char* sql, const std::function<void(sqlite3_stmt*)>& row);

/// Runs `sql`, a SELECT from the one table `table`, on the database at `path` as its product sees it,
/// the write-ahead or rollback log included: the file and its logs are copied (regular files only, each
/// within the size limit) into a private folder that is removed afterwards. Only a real table is read,
/// never a view or a virtual table. The answer is remembered while the files keep their identity
/// (device, inode, size, times), so a database is read again only when it changed (or when it was
/// written in the last few seconds, which its times cannot tell apart); concurrent askers of one
/// question wait for a single read.
Texts texts(const QString& path, const QString& table, const QByteArray& sql, const Limits& limits = {});

/// How many databases `texts` has copied and read in this process; remembered answers do not count.
quint64 reads();

} // namespace SqliteCopy

} // namespace tidora
