// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Switches the interface language for one test and back to Korean afterwards.
struct Language {
    // Changes state shared by the whole process: first the text table, then the current code.
    // Korean gets an empty table instead of a loaded one.
    explicit Language(const QString& code)
    {
        LocTables::shared().install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : LocTables::load(code));
        LocState::set(code);
    }
    // Goes back to Korean, not to whatever was set before, so a nested Language would leave the
    // outer one's scope in Korean. Tests that create no Language count on this, as they expect
    // Korean texts.
    ~Language()
    {
        LocTables::shared().install(QStringLiteral("ko"), {});
        LocState::set(QStringLiteral("ko"));
    }
};
} // namespace

TEST(FmtSize, ZeroAndNegativeAreZeroKilobytesAsTheLanguageWritesThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "0KB"}, {"en", "0 KB"}, {"fr", "0\u202Fko"}, {"ja", "0 KB"}, {"fi", "0 kt"},
    };
    for (const auto& [code, text] : cases) {
        // Lives for one pass of the loop, so Korean is restored before the next language is
        // installed.
        Language language{QString::fromUtf8(code)};
        EXPECT_EQ(Fmt::size(0), QString::fromUtf8(text)) << code;
        // A negative size is clamped to zero and shows no minus sign.
        EXPECT_EQ(Fmt::size(-5), QString::fromUtf8(text)) << code;
        // Zero is written like every other size of the language.
        EXPECT_EQ(Fmt::size(0).left(1), QStringLiteral("0")) << code;
    }
}

TEST(FmtNumbers, CountsPercentsAndListsFollowTheLanguage)
{
    const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // The rows differ in more than separators: Turkish puts the percent sign first, Hindi groups
    // by two digits above the thousands, and French uses a narrow no-break space in numbers but a
    // plain no-break space before the percent sign.
    const struct {
        const char* code;
        const char* count; // 1234567
        const char* percent; // 88
        const char* list; // A, B, C in full
    } cases[] = {
        {"en", "1,234,567", "88%", "A, B, and C"},
        {"fr", "1\u202F234\u202F567", "88\u00A0%", "A, B et C"},
        {"de", "1.234.567", "88\u00A0%", "A, B und C"},
        {"tr", "1.234.567", "%88", "A, B ve C"},
        {"ja", "1,234,567", "88%", "A、B、C"},
        {"zh-Hans", "1,234,567", "88%", "A、B和C"},
        {"hi", "12,34,567", "88%", "A, B, और C"},
    };
    for (const auto& c : cases) {
        Language language{QString::fromUtf8(c.code)};
        EXPECT_EQ(Fmt::number(1'234'567), QString::fromUtf8(c.count)) << c.code;
        // The argument is already in percent: 88 means 88%, not a fraction to be multiplied.
        EXPECT_EQ(Fmt::percent(88), QString::fromUtf8(c.percent)) << c.code;
        EXPECT_EQ(Fmt::list(abc, 3), QString::fromUtf8(c.list)) << c.code;
    }
}

TEST(FmtSize, EnglishFileStyleTable)
{
    Language en(QStringLiteral("en"));
    // Units step by 1000, not 1024, and decimals grow with the unit: none for KB, up to one for MB
    // and two for GB, with trailing zeros dropped. Rounding can move a value up a unit: 999,999
    // bytes would round to 1000 KB, so it reads 1 MB. PB is the last unit here, so the largest
    // qint64 stays in it with grouped digits.
    const std::pair<qint64, const char*> cases[] = {
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {4096, "4 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},
        {1'500'000, "1.5 MB"},
        {1'234'567'890, "1.23 GB"},
        {5'000'000'000'000, "5 TB"},
        {std::numeric_limits<qint64>::max(), "9,223.37 PB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Fmt::size(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(FmtSize, FollowsTheInterfaceLocaleNotTheSystem)
{
    Language de(QStringLiteral("de"));
    EXPECT_EQ(Fmt::size(1'500'000), QStringLiteral("1,5 MB"));
}

TEST(FmtAgo, MissingTodayAndYesterdayInKoreanAndEnglish)
{
    EXPECT_EQ(Fmt::ago(std::nullopt), QStringLiteral("기록 없음"));
    const QDateTime now = QDateTime::currentDateTime();
    // An hour ago may fall on yesterday just after midnight; use the start of today instead.
    const QDateTime today(now.date(), QTime(0, 0, 1));
    EXPECT_EQ(Fmt::ago(today), QStringLiteral("오늘"));
    EXPECT_EQ(Fmt::ago(today.addDays(-1)), QStringLiteral("어제"));
    // The checks above ran in Korean; from here to the end of the test the same calls answer in
    // English.
    Language en(QStringLiteral("en"));
    EXPECT_EQ(Fmt::ago(std::nullopt), QStringLiteral("Unknown")) << "no record is not never";
    // Written as "3 days ago" is, so a column of them reads alike.
    EXPECT_EQ(Fmt::ago(today), QStringLiteral("today"));
    EXPECT_EQ(Fmt::ago(today.addDays(-1)), QStringLiteral("yesterday"));
}

TEST(FmtAgo, RelativeUnitsTable)
{
    Language en(QStringLiteral("en"));
    const auto f = Fmt::formatters();
    // relative() takes the present moment as an argument, so a fixed date keeps this table
    // independent of the clock, unlike Fmt::ago above.
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    // Part units are dropped: 10 days hold one whole week and read "last week", while 21 days make
    // "3 weeks ago". A single week or year gets its word instead of the number 1.
    const std::pair<QDateTime, const char*> cases[] = {
        {now.addDays(-3), "3 days ago"},
        {now.addDays(-10), "last week"},
        {now.addDays(-21), "3 weeks ago"},
        {now.addMonths(-2), "2 months ago"},
        {now.addYears(-1), "last year"},
        {now.addYears(-3), "3 years ago"},
    };
    for (const auto& [when, text] : cases)
        EXPECT_EQ(f.relative(when, now), QString::fromUtf8(text)) << when.toString().toStdString();
}

TEST(FmtFormatters, FollowTheLanguageChange)
{
    const QDateTime d(QDate(2026, 3, 4), QTime(15, 7));
    {
        Language en(QStringLiteral("en"));
        EXPECT_EQ(Fmt::formatters().localeId, QStringLiteral("en"));
        // Month comes first in English, so 4 March reads 3/4; a day and month swapped by mistake
        // would show.
        EXPECT_EQ(Fmt::formatters().date(d), QStringLiteral("3/4/2026"));
    }
    // The inner scope has ended and its destructor has restored Korean, so formatters() must
    // answer for the new language rather than hand back a set kept from the English one.
    EXPECT_EQ(Fmt::formatters().localeId, QStringLiteral("ko"));
    EXPECT_EQ(Fmt::formatters().date(d), QStringLiteral("2026. 3. 4."));
    EXPECT_FALSE(Fmt::dateTime(d).isEmpty());
    EXPECT_FALSE(Fmt::time(d).isEmpty());
}

TEST(FmtList, ShortensWithACountOfTheRest)
{
    const QStringList abc = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(Fmt::list(abc, 3), QStringLiteral("A, B 및 C"));
    // A limit above the length acts like one equal to it: nothing is cut and no count is added.
    EXPECT_EQ(Fmt::list(abc, 5), QStringLiteral("A, B 및 C"));
    EXPECT_EQ(Fmt::list(abc, 2), QStringLiteral("A, B 외 1개"));
    // With a limit of 0 no name is shown and all 3 are counted; the space that would follow the
    // names stays at the front.
    EXPECT_EQ(Fmt::list(abc, 0), QStringLiteral(" 외 3개"));
    {
        Language en(QStringLiteral("en"));
        // In the shortened form the names are joined by commas alone, and "and" goes before the
        // count, here 3 - 2 = 1.
        EXPECT_EQ(Fmt::list(abc, 2), QStringLiteral("A, B and 1 more"));
    }
    // A shortened list keeps the language's own separator.
    Language ja(QStringLiteral("ja"));
    // Only the beginning is compared, so the wording of the count in Japanese is left open.
    EXPECT_TRUE(Fmt::list(abc, 2).startsWith(QStringLiteral("A、B"))) << Fmt::list(abc, 2).toStdString();
}
