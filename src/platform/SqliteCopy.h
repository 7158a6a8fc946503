// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>
#include <functional>

struct sqlite3_stmt;

namespace tidora {

/// Another product's SQLite database, read from a copy of its file in memory (as the safe reader gave
/// it), read-only: the product's own file is never opened by SQLite, locked or written, and a file in
/// WAL mode reads as its main file holds it (what is still only in the log is missed). Stateless; any
/// thread.
namespace SqliteCopy {

/// Runs `sql` on the database whose whole file is `database`, calling `row` with each result row.
/// False when it is no database or `sql` does not fit it (a table or column missing).
bool query(QByteArray database, const char* sql, const std::function<void(sqlite3_stmt*)>& row);
/// The first column of each row `sql` gives, as text; empty rows and failures give nothing.
QStringList texts(QByteArray database, const char* sql);

} // namespace SqliteCopy

} // namespace tidora
