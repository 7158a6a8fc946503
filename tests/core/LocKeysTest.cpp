// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocSourceScan.h"
#include "LocTableCheck.h"

#include "core/AppLanguage.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>

// The key check: every text the code looks up has an entry in every shipped table, no table keeps
// a key the code dropped, and every translation keeps its key's placeholders. Run it alone with
// `make keys`; a failure prints, per table, the lines to paste and the lines to remove.

using namespace tidora;
using test::LocTableCheck::Fault;

namespace {
// Keeps just the texts, in the order the scanner added them, so an expectation can be a plain list
// of strings. Place and counts are dropped here and have tests of their own further down.
QStringList texts(const QList<test::SourceText>& list)
{
    QStringList out;
    for (const test::SourceText& t : list)
        out << t.text;
    return out;
}

// Korean literals that are never shown, so no table needs them: the language sheet's search terms
// and language names (matched, not translated) and folder names as they are spelled on disk.
QSet<QString> notShown()
{
    // Folder names on disk and the file-name prefixes a capture is recognised by (the Mac's, GNOME's).
    QSet<QString> out{QStringLiteral("구글 드라이브"), QStringLiteral("/구글 드라이브/"), QStringLiteral("스크린 샷"),
                      QStringLiteral("화면 기록"), QStringLiteral("스크린캐스트")};
    // GNOME's Korean capture names, as its translations write them.
    out += {QStringLiteral("스크린샷 %s"), QStringLiteral("스크린캐스트 %d %t.webm"), QStringLiteral("스크린샷, %s.%s"),
            QStringLiteral("스크린샷, %s - %d.%s")};
    for (AppLanguage language : AppLanguages::all()) {
        // The system choice adds no language name to the set, but its search terms still go in
        // below.
        if (language != AppLanguage::system)
            out.insert(AppLanguages::native(language));
        for (const QString& term : AppLanguages::extraSearchKeys(language))
            out.insert(term);
    }
    // The set is matched against whole texts, after adjacent literals have been joined. That is
    // why a folder name and the same name between slashes are two entries: a longer literal that
    // merely contains a listed one is not excused.
    return out;
}
} // namespace

// Each row is a small source text with the keys, the other Korean texts and the number of
// malformed calls it must give. The lists are compared whole, so an extra find fails a row as much
// as a lost one, and the order of finding matters. In the raw strings a backslash reaches the
// scanner as written, which is how the escape rows work.
TEST(LocKeys, ScannerReadsLiteralForms)
{
    const struct {
        const char* source;
        QStringList lookedUp;
        QStringList korean;
        // A number only: the wording of the reasons is printed on failure but not compared.
        int malformed;
    } cases[] = {
        {R"(L("캐시"))", {"캐시"}, {}, 0},
        {R"(L(QStringLiteral("앱")))", {"앱"}, {}, 0},
        {R"(L( "%1$@ 외 %2$@개", a, b))", {"%1$@ 외 %2$@개"}, {}, 0},
        {"L(\"따옴표 \\\"q\\\"\"\n  \"이어짐\")", {"따옴표 \"q\"이어짐"}, {}, 0},
        {R"(x = tidora::L("a");)", {"a"}, {}, 0},
        {R"(URL("x"); CALL("y"))", {}, {}, 0},                           // other functions ending in L
        {R"(L(key); L(QString::fromUtf8(t)))", {}, {}, 0},               // keys in variables are not literals
        {R"({Pane::apps, "apps", "앱", "square"})", {}, {"앱"}, 0},      // a data table's text
        {"{\"긴 설명 \"\n \"이어짐\"}", {}, {"긴 설명 이어짐"}, 0},      // joined outside L too
        {R"(L("%1$@개", QStringLiteral("값")))", {"%1$@개"}, {"값"}, 0}, // a Korean value is no key
        {R"(r.set(Lt("나중에 쓸 글", Count(n))))", {"나중에 쓸 글"}, {}, 0}, // kept for later, a key all the same
        {"// L(\"주석\") \"주석\"\n/* L(\"주석\") */ L(\"뒤\")", {"뒤"}, {}, 0},
        {R"(c = '"'; L("따옴"); d = 1'000; e = u'"')", {"따옴"}, {}, 0},
        {R"(r = R"x(L("날것") ")x"; t = "\xFF한글")", {}, {"L(\"날것\") \"", "\\xFF한글"}, 0},
        {"L(\"never closed)\n", {}, {}, 1},
        {R"(L("bad \q escape"))", {}, {}, 1},
        {R"(L("a" + b))", {}, {}, 1},
        {R"(L(""))", {}, {}, 1},
    };
    for (const auto& c : cases) {
        // The scanner appends to what it is given, so every row needs an empty result of its own.
        test::SourceKeys r;
        test::scanSource(QString::fromUtf8(c.source), QStringLiteral("t.cpp"), r);
        EXPECT_EQ(texts(r.lookedUp), c.lookedUp) << c.source;
        EXPECT_EQ(texts(r.korean), c.korean) << c.source;
        EXPECT_EQ(r.malformed.size(), c.malformed) << c.source << " " << r.malformed.join(u';').toStdString();
    }
    test::SourceKeys r;
    test::scanSource(QStringLiteral("a;\n\n  b(L(\"키\"));"), QStringLiteral("src/x.cpp"), r);
    ASSERT_EQ(r.lookedUp.size(), 1);
    EXPECT_EQ(r.lookedUp.first().where, QStringLiteral("src/x.cpp:3"));
}

// The code uses three keys, and most rows spoil one line of an otherwise whole table, so that the
// faults listed are exactly what that one change causes. No counts are passed to the check and no
// row has a plural block, which keeps the plural rules out of this test.
TEST(LocKeys, CheckNamesEachBrokenEntry)
{
    const test::LocTableCheck::UsedKeys used{{QStringLiteral("앱"), QStringLiteral("src/a.cpp:1")},
                                             {QStringLiteral("%1$@ 외 %2$@개"), QStringLiteral("src/b.cpp:2")},
                                             {QStringLiteral("%1$@% 찼어요"), QStringLiteral("src/c.cpp:3")}};
    const char* apps = R"("앱" = "Apps";)";
    const char* more = R"("%1$@ 외 %2$@개" = "%1$@ and %2$@ more";)";
    // This key has a percent sign of its own, followed by a space. The pair "% " is taken from the
    // key as written, so a translation may hold it once. Doubling it to "%%" makes a different
    // pair, and the row that does so expects a stray percent.
    const char* percent = R"("%1$@% 찼어요" = "%1$@% full";)";
    const struct {
        const char* code;
        QList<const char*> lines;
        // Order counts, since the lists are compared as they are: faults of the table as a whole
        // come first, then those of its entries from top to bottom, then the missing keys. Within
        // one entry differing placeholders come before a stray percent.
        QList<std::pair<Fault, const char*>> expected;
    } cases[] = {
        {"en", {apps, more, percent}, {}},
        {"ja", {apps, R"("%1$@ 외 %2$@개" = "%2$@ more than %1$@";)", percent}, {}}, // any order
        {"en", {apps, percent}, {{Fault::missing, "%1$@ 외 %2$@개"}}},
        {"en", {R"("앱" = "";)", more, percent}, {{Fault::empty, "앱"}}},
        {"en", {apps, more, percent, R"("옛 키" = "Old";)"}, {{Fault::stale, "옛 키"}}},
        {"en", {apps, more, percent, R"("앱" = "Applications";)"}, {{Fault::duplicate, "앱"}}},
        {"en", {apps, R"("%1$@ 외 %2$@개" = "%1$@ and more";)", percent}, {{Fault::placeholders, "%1$@ 외 %2$@개"}}},
        {"en",
         {apps, R"("%1$@ 외 %2$@개" = "%1$@ and %3$@ more";)", percent},
         {{Fault::placeholders, "%1$@ 외 %2$@개"}}},
        {"en",
         {apps, R"("%1$@ 외 %2$@개" = "%@ and %2$@ more";)", percent},
         {{Fault::placeholders, "%1$@ 외 %2$@개"}, {Fault::strayPercent, "%1$@ 외 %2$@개"}}},
        {"en", {R"("앱" = "Apps 100%";)", more, percent}, {{Fault::strayPercent, "앱"}}},
        {"en", {R"("앱" = "Apps %d";)", more, percent}, {{Fault::strayPercent, "앱"}}},
        {"en", {apps, more, R"("%1$@% 찼어요" = "%1$@%% full";)"}, {{Fault::strayPercent, "%1$@% 찼어요"}}},
        {"en", {R"("앱" = "앱 Apps";)", more, percent}, {{Fault::korean, "앱"}}},
        {"en", {R"("앱" = "Apps")", more, percent}, {{Fault::unreadable, ""}}},
        {"xx", {apps, more, percent}, {{Fault::unknownLanguage, ""}}},
        {"ko", {apps}, {}}, // Korean keeps only the entries that differ from their keys
        {"ko", {R"("옛 키" = "옛";)"}, {{Fault::stale, "옛 키"}}},
        {"system", {apps, more, percent}, {{Fault::unknownLanguage, ""}}},
    };
    for (const auto& c : cases) {
        // One entry to a line. In the row whose first entry lacks its semicolon the reading fails,
        // so a single fault without a key is expected and nothing is said of the other lines.
        QByteArray table;
        for (const char* line : c.lines)
            table += QByteArray(line) + '\n';
        const auto problems = test::LocTableCheck::check(QString::fromUtf8(c.code), table, used);
        // Only the fault and the key are compared. Details and line numbers are covered by the
        // plural and report tests.
        QList<std::pair<Fault, QString>> found;
        for (const auto& p : problems) {
            EXPECT_EQ(p.table, QString::fromUtf8(c.code));
            found.append({p.fault, p.key});
        }
        QList<std::pair<Fault, QString>> expected;
        for (const auto& [fault, key] : c.expected)
            expected.append({fault, QString::fromUtf8(key)});
        EXPECT_EQ(found, expected) << table.toStdString() << test::LocTableCheck::report(problems, used).toStdString();
    }
}

// Covers which values of a call are recognised as counts, either wrapped in Count on the spot or
// passed under a name declared as one. In the row with "moved" the declaration stands outside the
// call, and both values count: 1 by its name, 2 by its wrapper.
TEST(LocKeys, ScannerFindsTheCountsOfACall)
{
    const struct {
        const char* source;
        // Value numbers start at 1 so that they match the placeholders: 2 stands for "%2$@".
        QList<int> counts;
    } cases[] = {
        {R"(L("%1$@개", Count(n)))", {1}},
        {R"(L("%1$@ 외 %2$@개", names, tidora::Count(list.size() - 2)))", {2}},
        {R"(L("%1$@개 · %2$@", QString::number(n), Fmt::size(f(a, b))))", {}},
        {"const Count moved(r.size());\nL(\"%1$@장 %2$@장\", moved, Count(failed))", {1, 2}},
        {R"(L("%1$@ 폴더 %2$@곳", title(a, ","), Count(x)))", {2}}, // a comma inside a call or a literal
        {R"(L("키"))", {}},
    };
    for (const auto& c : cases) {
        test::SourceKeys r;
        test::scanSource(QString::fromUtf8(c.source), QStringLiteral("t.cpp"), r);
        // The next line takes the first element, so an empty result has to end the test here.
        ASSERT_EQ(r.lookedUp.size(), 1) << c.source;
        EXPECT_EQ(r.lookedUp.first().counts, c.counts) << c.source;
    }
    // A call inside the values is still read as a key of its own.
    test::SourceKeys r;
    test::scanSource(QStringLiteral("L(\"%1$@개\", Count(n), L(\"안\"))"), QStringLiteral("t.cpp"), r);
    // The outer key comes first because it is recorded before the scanner goes back over the
    // values and meets the inner call.
    EXPECT_EQ(texts(r.lookedUp), (QStringList{QStringLiteral("%1$@개"), QStringLiteral("안")}));
}

// Every row puts one translation of the same key through the check, with value 1 known to be a
// count. What is expected depends on the language's own forms: English needs one and other,
// Russian also few and many, and Japanese has a single form, so a bare placeholder will do there.
TEST(LocKeys, CheckHoldsPluralBlocksToTheLanguagesForms)
{
    const QString key = QStringLiteral("파일 %1$@개");
    const test::LocTableCheck::UsedKeys used{{key, QStringLiteral("src/a.cpp:1")}};
    const test::LocTableCheck::CountKeys counts{{key, {1}}};
    const struct {
        const char* code;
        const char* line; // the entry for "파일 %1$@개"
        // A fragment for each problem, in the order they are reported. The row with a block on 2
        // gives three: the translation now has numbers 1 and 2 where the key has 1, the block is
        // on a value that is no count, and the real count 1 is left without a block.
        QStringList faults;
    } cases[] = {
        {"en", "{1, plural, one {# file} other {# files}}", {}},
        {"en", "{1, plural, =0 {no files} one {# file} other {# files}}", {}},
        {"en", "%1$@ files", {"%1$@ is a count"}},
        {"en", "{1, plural, other {# files}}", {"lacks one"}},
        {"en", "{1, plural, one {# file} few {# files} other {# files}}", {"has few"}},
        {"en", "{1, plural, one {# file} other {# files}", {"the key has %1$@", "cannot be read"}},
        {"en", "{2, plural, one {%1$@ file} other {%1$@ files}}", {"the key has %1$@", "on 2 is no count", "%1$@ is a count"}},
        {"en", "(%1$@)", {}}, // nothing to inflect
        {"ru", "Файлов: %1$@", {"%1$@ is a count"}}, // a label's value still has the noun's forms
        {"de", "Dateien (%1$@)", {}},
        {"ja", "ファイル %1$@ 個", {}},
        {"ja", "{1, plural, other {ファイル # 個}}", {}},
        {"fr", "{1, plural, one {# fichier} many {# de fichiers} other {# fichiers}}", {}},
        {"fr", "{1, plural, one {# fichier} other {# fichiers}}", {"lacks many"}},
        {"ru", "{1, plural, one {# файл} few {# файла} many {# файлов} other {# файла}}", {}},
        {"ru", "{1, plural, one {# файл} few {# файла} other {# файла}}", {"lacks many"}},
        {"ro", "{1, plural, one {# fișier} few {# fișiere} other {# de fișiere}}", {}},
        {"ro", "{1, plural, one {# fișier} many {# fișiere} other {# de fișiere}}", {"lacks few", "has many"}},
    };
    for (const auto& c : cases) {
        const QByteArray table = "\"파일 %1$@개\" = \"" + QByteArray(c.line) + "\";\n";
        const auto problems = test::LocTableCheck::check(QString::fromUtf8(c.code), table, used, counts);
        QStringList details;
        for (const auto& p : problems) {
            EXPECT_EQ(p.key, key) << c.line;
            details << p.detail;
        }
        // Must stop the test when the sizes differ, because the loop below reads both lists by the
        // same index.
        ASSERT_EQ(details.size(), c.faults.size()) << c.code << " " << c.line << "\n" << details.join(u'\n').toStdString();
        for (qsizetype i = 0; i < details.size(); ++i)
            EXPECT_TRUE(details.at(i).contains(c.faults.at(i))) << details.at(i).toStdString();
    }
}

TEST(LocKeys, ReportSaysWhatToPasteAndWhatToRemove)
{
    const test::LocTableCheck::UsedKeys used{{QStringLiteral("앱"), QStringLiteral("src/a.cpp:1")},
                                             {QStringLiteral("%1$@개"), QStringLiteral("src/b.cpp:2")},
                                             {QStringLiteral("새 \"키\""), QStringLiteral("src/features/x/X.cpp:12")}};
    const QByteArray table =
        "\"앱\" = \"Apps\";\n\"옛 키\" = \"Old\";\n\"앱\" = \"Apps\";\n\"%1$@개\" = \"%2$@ items\";\n";
    const QString text =
        test::LocTableCheck::report(test::LocTableCheck::check(QStringLiteral("ja"), table, used), used);
    // The fragments are looked for one by one, so their order in the report is not tested. The
    // first holds the total, and the one with the key in quotes shows that a line to paste is
    // already escaped.
    for (const char* part : {"resources/translations/ja.lproj/Localizable.strings: 4 problem(s)",
                             "\"새 \\\"키\\\"\" = \"\"; /* src/features/x/X.cpp:12 */", "line 2: \"옛 키\"",
                             "line 3: \"앱\" — lines 1 and 3", "keep exactly the key's %1$@, %2$@ … (any order) (1)",
                             "line 4: \"%1$@개\" — the key has %1$@, the translation has %2$@"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST(LocKeys, EveryShippedTableIsWhole)
{
    // Only the sources under src are read, so the sample keys in the tests do not count as used.
    const test::SourceKeys scan = test::scanSources(QStringLiteral(TIDORA_SOURCE_DIR "/src"), QStringLiteral("src"));
    EXPECT_TRUE(scan.malformed.isEmpty()) << scan.malformed.join(u'\n').toStdString();
    // Without this stop a scan that found nothing would make the entries of every table look
    // stale.
    ASSERT_FALSE(scan.lookedUp.isEmpty()) << "the scanner found no L(...) texts at all";

    test::LocTableCheck::UsedKeys used;
    test::LocTableCheck::CountKeys counts;
    for (const test::SourceText& t : scan.lookedUp) {
        // Looks the key up before writing it: a key already there keeps its place, a new one gets
        // this one. The place in the report is therefore the first use in scan order.
        used.insert(t.text, used.value(t.text, t.where));
        // Counts are merged over all calls with the same key. One call that passes a Count is
        // enough for the translation to need plural forms.
        for (int n : t.counts)
            if (!counts[t.text].contains(n))
                counts[t.text] << n;
    }
    const QSet<QString> skipped = notShown();
    // Runs after the keys of L(...) are in, so a text found both ways keeps the place of its call
    // and goes without the note.
    for (const test::SourceText& t : scan.korean)
        if (!skipped.contains(t.text) && !used.contains(t.text))
            used.insert(t.text, t.where + QStringLiteral(" (a data table's text)"));

    // The tables are read from the application's resources, not from the source folder, so what is
    // checked is what was built in.
    const QDir shipped(QStringLiteral(":/resources/translations"));
    const QStringList folders = shipped.entryList({QStringLiteral("*.lproj")}, QDir::Dirs, QDir::Name);
    ASSERT_FALSE(folders.isEmpty()) << "no translation table is shipped";
    QList<test::LocTableCheck::Problem> problems;
    for (const QString& folder : folders) {
        QFile file(shipped.filePath(folder + QStringLiteral("/Localizable.strings")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << folder.toStdString();
        // Cuts the six characters of ".lproj", which the filter above guarantees: "ja.lproj" gives
        // the code "ja". Problems of all tables are gathered before the test fails, so one run
        // shows the whole work.
        problems += test::LocTableCheck::check(folder.chopped(6), file.readAll(), used, counts);
    }
    std::cout << "Keys in use: " << used.size() << "; tables checked: " << folders.join(u' ').toStdString() << "\n";
    EXPECT_TRUE(problems.isEmpty())
        << test::LocTableCheck::report(problems, used).toStdString()
        << "A Korean literal outside L(...) counts as a text the code looks up later (\"a data table's text\"). "
           "One that is never shown (a folder name on disk, a search term) belongs in notShown() of "
           "tests/core/LocKeysTest.cpp instead.\n";
}
