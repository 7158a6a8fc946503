// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteCopy.h"

#include <sqlite3.h>

namespace tidora::SqliteCopy {

bool query(QByteArray database, const char* sql, const std::function<void(sqlite3_stmt*)>& row)
{
    // A file in WAL mode reads from memory only as a rollback-journal file.
    if (database.size() > 19 && database.startsWith("SQLite format 3")) {
        database[18] = 1;
        database[19] = 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The copy stays alive until the connection closes; the library never writes or frees it.
    const int loaded = sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(database.data()),
                                           database.size(), database.size(), SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* statement = nullptr;
    const bool prepared = loaded == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
    if (prepared)
        while (sqlite3_step(statement) == SQLITE_ROW)
            row(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return prepared;
}

QStringList texts(QByteArray database, const char* sql)
{
    QStringList out;
    query(std::move(database), sql, [&out](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        if (text && sqlite3_column_bytes(row, 0) > 0)
            out << QString::fromUtf8(text, sqlite3_column_bytes(row, 0));
    });
    return out;
}

} // namespace tidora::SqliteCopy
