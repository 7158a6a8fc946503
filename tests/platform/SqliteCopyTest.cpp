// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteCopy.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tidora;

namespace {

QString sqliteCopyFixture(test::TestHome& h, const QByteArray& sql)
{
    const QString path = h.path(QStringLiteral("client.db"));
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
}

} // namespace

// Each limit, passed, makes the answer incomplete and keeps what was read before it; within them the
// answer is whole. Numbers are no paths and are left out.
TEST(SqliteCopy, EachLimitPassedLeavesTheAnswerIncomplete)
{
    // Three folders among 5000 other settings.
    const QByteArray settings = "CREATE TABLE settings (key TEXT, value);"
                                "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 5000) "
                                "INSERT INTO settings SELECT 'other', 'x' || n FROM r;"
                                "INSERT INTO settings VALUES ('folder', '/a'), ('folder', 7), ('folder', '/bcdefgh'),"
                                " ('folder', '/c');";
    const QByteArray sql = "SELECT value FROM settings WHERE key = 'folder'";
    const auto with = [](auto field, auto value) {
        SqliteCopy::Limits limits;
        limits.*field = value;
        return limits;
    };
    const struct {
        const char* what;
        SqliteCopy::Limits limits;
        bool complete;
        QStringList values;
    } cases[] = {
        {"within every limit", {}, true, {"/a", "/bcdefgh", "/c"}},
        {"too few steps to look at every row", with(&SqliteCopy::Limits::steps, 2000), false, {}},
        {"more rows than allowed", with(&SqliteCopy::Limits::rows, 2), false, {"/a"}},
        {"a value too long", with(&SqliteCopy::Limits::textBytes, 4), false, {"/a"}},
        {"a file too large to copy", with(&SqliteCopy::Limits::fileBytes, 4096), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome h;
        const QString path = sqliteCopyFixture(h, settings);
        const SqliteCopy::Texts got = SqliteCopy::texts(path, QStringLiteral("settings"), sql, c.limits);
        EXPECT_TRUE(got.found);
        EXPECT_EQ(got.complete, c.complete);
        EXPECT_EQ(got.values, c.values);
    }
}

// No database is an answer (the client keeps no record); a view in place of the table, or a table that
// is not there, is none.
TEST(SqliteCopy, OnlyARealTableAnswers)
{
    test::TestHome h;
    const QString missing = h.path(QStringLiteral("none.db"));
    const SqliteCopy::Texts none = SqliteCopy::texts(missing, QStringLiteral("t"), "SELECT v FROM t");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.complete);

    const QString path = sqliteCopyFixture(h, "CREATE TABLE real_t (v TEXT); INSERT INTO real_t VALUES ('/x');"
                                              "CREATE VIEW t AS SELECT v FROM real_t;");
    const SqliteCopy::Texts view = SqliteCopy::texts(path, QStringLiteral("t"), "SELECT v FROM t");
    EXPECT_TRUE(view.found);
    EXPECT_FALSE(view.complete);
    EXPECT_EQ(view.values, QStringList{});
    EXPECT_FALSE(SqliteCopy::texts(path, QStringLiteral("gone"), "SELECT v FROM gone").complete);
    EXPECT_TRUE(SqliteCopy::texts(path, QStringLiteral("REAL_T"), "SELECT v FROM real_t").complete);
}
