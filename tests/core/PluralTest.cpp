// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"
#include "core/LocText.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {
struct Language {
    explicit Language(const QString& code)
    {
        LocTables::shared().install(code, LocTables::load(code));
        LocState::set(code);
    }
    ~Language()
    {
        LocTables::shared().install(QStringLiteral("ko"), LocTables::load(QStringLiteral("ko")));
        LocState::set(QStringLiteral("ko"));
    }
};
} // namespace

// One language per plural rule family, through a shipped count text: the form follows the
// language's rules and the count its digit grouping.
TEST(Plurals, ShippedCountTextsTakeTheLanguagesForms)
{
    const qint64 counts[] = {0, 1, 2, 5, 21, 22, 1000};
    const struct {
        const char* code;
        std::array<const char*, 7> texts;
    } cases[] = {
        {"en", {"0 files", "1 file", "2 files", "5 files", "21 files", "22 files", "1,000 files"}},
        {"fr",
         {"0 fichier", "1 fichier", "2 fichiers", "5 fichiers", "21 fichiers", "22 fichiers",
          "1\u202F000 fichiers"}},
        {"ru", {"0 файлов", "1 файл", "2 файла", "5 файлов", "21 файл", "22 файла", "1\u00A0000 файлов"}},
        {"pl", {"0 plików", "1 plik", "2 pliki", "5 plików", "21 plików", "22 pliki", "1\u00A0000 plików"}},
        {"cs", {"0 souborů", "1 soubor", "2 soubory", "5 souborů", "21 souborů", "22 souborů", "1\u00A0000 souborů"}},
        {"ro",
         {"0 fișiere", "1 fișier", "2 fișiere", "5 fișiere", "21 de fișiere", "22 de fișiere", "1.000 de fișiere"}},
        {"ja",
         {"ファイル 0 個", "ファイル 1 個", "ファイル 2 個", "ファイル 5 個", "ファイル 21 個", "ファイル 22 個",
          "ファイル 1,000 個"}},
    };
    for (const auto& c : cases) {
        Language language{QString::fromUtf8(c.code)};
        for (size_t i = 0; i < std::size(counts); ++i)
            EXPECT_EQ(L("파일 %1$@개", Count(counts[i])), QString::fromUtf8(c.texts[i])) << c.code << " " << counts[i];
    }
}

TEST(Plurals, BlocksChooseEachCountAndKeepTheOtherValues)
{
    const QString pattern = QStringLiteral("{2, plural, one {# file} other {# files}} left by "
                                           "{1, plural, one {# app} other {# apps}} in %3$@");
    const struct {
        qint64 apps;
        qint64 files;
        const char* text;
    } cases[] = {
        {1, 1, "1 file left by 1 app in {x}'s %1$@"},
        {2, 1, "1 file left by 2 apps in {x}'s %1$@"},
        {1, 3, "3 files left by 1 app in {x}'s %1$@"},
    };
    for (const auto& c : cases) {
        // A value with braces, quotes or placeholders of its own is filled in as it stands.
        const QList<LocArg> values{Count(c.apps), Count(c.files), QStringLiteral("{x}'s %1$@")};
        const auto chosen = selectPlurals(pattern, values, QStringLiteral("en"));
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(fillPlaceholders(*chosen, {Fmt::number(c.apps), Fmt::number(c.files), values.at(2).text}),
                  QString::fromUtf8(c.text));
    }
    // A block the table writer broke gives nothing, so the caller can fall back.
    EXPECT_FALSE(selectPlurals(QStringLiteral("{1, plural, one {# file}"), {Count(1)}, QStringLiteral("en")));
    // A text without blocks is left alone, braces and all.
    EXPECT_EQ(selectPlurals(QStringLiteral("{not a block} %1$@"), {Count(1)}, QStringLiteral("en")),
              QStringLiteral("{not a block} %1$@"));
}

TEST(Plurals, KoreanReadsItsKeysWithGroupedCounts)
{
    LocState::set(QStringLiteral("ko"));
    LocTables::shared().install(QStringLiteral("ko"), LocTables::load(QStringLiteral("ko")));
    EXPECT_EQ(L("파일 %1$@개", Count(12'345)), QStringLiteral("파일 12,345개"));
}

// A kept text is written in the language shown when it is shown, not when it was made.
TEST(Plurals, KeptTextsFollowTheLanguageSwitch)
{
    const LocText detail = Lt("%1$@개 항목", Count(1));
    const LocText title = Lt("앱 삭제 · %1$@", QStringLiteral("Notes"));
    const LocText names = LocText::list({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    {
        Language en(QStringLiteral("en"));
        EXPECT_EQ(detail.render(), QStringLiteral("1 item"));
        EXPECT_EQ(names.render(), QStringLiteral("A, B and 1 more"));
    }
    {
        Language de(QStringLiteral("de"));
        EXPECT_EQ(detail.render(), QStringLiteral("1 Objekt"));
        EXPECT_TRUE(title.render().contains(QStringLiteral("Notes")));
        EXPECT_NE(title.render(), QStringLiteral("앱 삭제 · Notes"));
    }
    EXPECT_EQ(detail.render(), QStringLiteral("1개 항목"));
}
