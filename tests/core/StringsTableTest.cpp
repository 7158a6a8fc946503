// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StringsTable.h"
#include "core/Localization.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

// Feeds one table with many forms of entry and compares the whole hash, so an entry too many fails
// just like a missing or misread one.
TEST(StringsTable, ReadsEntriesEscapesAndComments)
{
    // Backslashes are doubled for C++, so the table itself holds escapes such as \n and \U00e9.
    // The octal row shows that an escape takes at most three digits: \101 is 65, the letter A, and
    // \0005 is a zero character followed by the digit 5.
    const QByteArray table = "/* header */\n"
                             "// a line comment\n"
                             "\"캐시\" = \"Caches\";\n"
                             "\"따옴표 \\\"q\\\"\" = \"Quote \\\"q\\\" \\\\ done\";\n"
                             "\"줄\" = \"a\\nb\\tc\";\n"
                             "\"유니코드\" = \"\\U00e9\\u00E9\\U2603\";\n"
                             "\"팔진수\" = \"\\101\\0005\";\n"
                             "\"빈\" = \"\";\n"
                             "bare_key = bare.value-1;\n"
                             "\"같음\";\n"
                             "\"중복\" = \"first\"; \"중복\" = \"second\";";
    const auto parsed = StringsTable::parse(table);
    ASSERT_TRUE(parsed.has_value());
    // A key met twice keeps its last value, a key without an equals sign becomes its own value,
    // and QString() compares equal to an empty string, null or not.
    const QHash<QString, QString> expected{
        {QStringLiteral("캐시"), QStringLiteral("Caches")},
        {QStringLiteral("따옴표 \"q\""), QStringLiteral("Quote \"q\" \\ done")},
        {QStringLiteral("줄"), QStringLiteral("a\nb\tc")},
        {QStringLiteral("유니코드"), QStringLiteral("éé☃")},
        {QStringLiteral("팔진수"), QStringLiteral("A") + QChar(0) + QStringLiteral("5")},
        {QStringLiteral("빈"), QString()},
        {QStringLiteral("bare_key"), QStringLiteral("bare.value-1")},
        {QStringLiteral("같음"), QStringLiteral("같음")},
        {QStringLiteral("중복"), QStringLiteral("second")},
    };
    EXPECT_EQ(*parsed, expected);
}

TEST(StringsTable, AcceptsBracesBomsAndUtf16)
{
    EXPECT_EQ(StringsTable::parse("{ \"a\" = \"b\"; }")->value(QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_EQ(StringsTable::parse("\xEF\xBB\xBF\"a\" = \"b\";")->value(QStringLiteral("a")), QStringLiteral("b"));
    const QString text = QStringLiteral("\"키\" = \"값\";");
    QByteArray le("\xFF\xFE");
    // Low byte first: 키 is U+D0A4 and goes in as A4 D0. ASCII characters get a zero high byte, so
    // the data is appended byte by byte instead of written as a C string.
    for (QChar c : text)
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    EXPECT_EQ(StringsTable::parse(le)->value(QStringLiteral("키")), QStringLiteral("값"));
    // Empty input is a valid table with no entries, not a failed parse.
    EXPECT_TRUE(StringsTable::parse("")->isEmpty());
    EXPECT_TRUE(StringsTable::parse("/* only a comment */")->isEmpty());
}

TEST(StringsTable, EntriesKeepFileOrderRepeatsAndLines)
{
    const QByteArray table = "/* header */\n\"b\" = \"1\";\n\n\"a\" =\n  \"2\"; \"b\" = \"3\";\n\"같음\";";
    const auto list = StringsTable::entries(table);
    ASSERT_TRUE(list.has_value());
    QList<std::tuple<QString, QString, int>> got;
    for (const auto& e : *list)
        got.append({e.key, e.value, e.line});
    const QList<std::tuple<QString, QString, int>> expected{{QStringLiteral("b"), QStringLiteral("1"), 2},
                                                            {QStringLiteral("a"), QStringLiteral("2"), 4},
                                                            {QStringLiteral("b"), QStringLiteral("3"), 5},
                                                            {QStringLiteral("같음"), QStringLiteral("같음"), 6}};
    EXPECT_EQ(got, expected);

    const struct {
        const char* text;
        int line;
    } broken[] = {
        {"\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", 3}, // the missing ";" shows at the next entry
        {"\"a\" = \"1\";\n\n\"b\" = \"2", 3},                 // truncated value
        {"\"a\" = \"\xC3\";", 0},                             // no UTF-8 at all
    };
    for (const auto& c : broken) {
        // Starts at a value no case expects, so the 0 for undecodable bytes has to be written by
        // entries itself.
        int line = -1;
        EXPECT_FALSE(StringsTable::entries(QByteArray(c.text), &line).has_value()) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

// One fault rejects the whole table: even where a complete entry comes first, as before the
// trailing text, parse gives nothing rather than the part it could read.
TEST(StringsTable, RejectsMalformedTables)
{
    const char* cases[] = {
        "\"a\" = \"b\"",                  // no semicolon at the end
        "\"a\" = \"b",                    // truncated inside a value
        "\"a\" = ",                       // truncated after the equals sign
        "\"a\" = \"b\\",                  // truncated inside an escape
        "\"a\" = \"\\Uzz\";",             // an escape without its digits
        "/* never closed \"a\" = \"b\";", // unterminated comment
        "\"a\" \"b\";",                   // no equals sign
        "\"a\" = \"b\"; garbage",         // trailing text
        "{ \"a\" = \"b\";",               // unclosed braces
        "{ \"a\" = \"b\"; } \"c\";",      // text after the closing brace
        "( \"a\", \"b\" )",               // an array is not a table
        "\"a\" = ( \"b\" );",             // a value that is not text
        "\"a\" = \"\xC3\";",              // broken UTF-8
        "\xFF\xFE\x22",                   // odd-length UTF-16
    };
    for (const char* c : cases)
        EXPECT_FALSE(StringsTable::parse(QByteArray(c)).has_value()) << c;
}

TEST(StringsTable, MalformedShippedTableLoadsAsEmpty)
{
    test::TestHome home;
    // Cut off inside the second value. The first entry is complete, yet load returns none of it.
    home.file(QStringLiteral("bundle/ja.lproj/Localizable.strings"),
              QByteArray("\"캐시\" = \"キャッシュ\";\n\"앱\" = \"ア"));
    home.file(QStringLiteral("bundle/fr.lproj/Localizable.strings"), QByteArray("\"캐시\" = \"Caches\";"));
    const QString root = home.path(QStringLiteral("bundle"));
    EXPECT_TRUE(LocTables::load(QStringLiteral("ja"), root).isEmpty());
    EXPECT_EQ(LocTables::load(QStringLiteral("fr"), root).value(QStringLiteral("캐시")), QStringLiteral("Caches"));
    // No German file was made under this root, so a missing table and a malformed one look the
    // same to the caller.
    EXPECT_TRUE(LocTables::load(QStringLiteral("de"), root).isEmpty());
}

TEST(StringsTable, ShippedEnglishTableParses)
{
    // As load gives an empty table for a missing or broken file, a filled one shows that English
    // was both found and parsed.
    EXPECT_FALSE(LocTables::load(QStringLiteral("en")).isEmpty());
}
