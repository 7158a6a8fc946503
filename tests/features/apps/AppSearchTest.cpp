// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppSearch.h"

#include "AppsFixture.h"

#include <gtest/gtest.h>

using namespace tidora;

// The name holds the text whatever the letter case, but accents count both ways; the text is taken
// as typed, spaces included.
TEST(AppSearch, IgnoresCaseButNotAccents)
{
    struct Case {
        const char* name;
        const char* text;
        const char* locale;
        bool found;
    };
    const Case cases[] = {
        {"Figma", "", "ko_KR", true},
        {"Figma", "fig", "ko_KR", true},
        {"figma", "FIGMA", "en_US", true},
        {"Café Menu", "CAFÉ", "en_US", true},
        {"Café Menu", "cafe", "en_US", false},
        {"Cafe Menu", "café", "en_US", false},
        {"Résumé Builder", "resume", "fr_FR", false},
        {"Résumé Builder", "RÉSUMÉ", "fr_FR", true},
        {"Things 3", " ", "en_US", true},
        {"Figma", " ", "en_US", false},
        {"Figma", "figma ", "en_US", false},
        {"카카오톡", "카오", "ko_KR", true},
        {"Ölbild", "ÖL", "de_DE", true},
        {"Ölbild", "ol", "de_DE", false},
        {"Zoom", "zoom workplace", "en_US", false},
        {"", "a", "en_US", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppSearch::contains(QString::fromUtf8(c.name), QString::fromUtf8(c.text), QLocale(c.locale)), c.found)
            << c.name << " / '" << c.text << "' in " << c.locale;
}

TEST(AppSearch, KeepsTheOrderOfWhatMatches)
{
    const QList<InstalledApp> apps{test::appRecord(QStringLiteral("/Applications/Notes.app")),
                                   test::appRecord(QStringLiteral("/Applications/Zoom.app")),
                                   test::appRecord(QStringLiteral("/Applications/Note Plus.app"))};
    QStringList names;
    for (const InstalledApp& app : AppSearch::filtered(apps, QStringLiteral("NOTE"), QLocale(QStringLiteral("ko_KR"))))
        names << app.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Notes"), QStringLiteral("Note Plus")}));
    EXPECT_EQ(AppSearch::filtered(apps, QString(), QLocale()), apps);
}
