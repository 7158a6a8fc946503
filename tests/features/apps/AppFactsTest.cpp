// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppFacts.h"

#include "core/Fmt.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace tidora;

// The note and badge of the last-use tile, from the installation and last-use dates.
TEST(AppFacts, LastUseNoteAndBadge)
{
    const QDateTime now(QDate(2026, 7, 15), QTime(10, 0));
    const QDateTime sixMonths(QDate(2026, 1, 15), QTime(10, 0));
    const QDateTime installed(QDate(2025, 3, 1), QTime(9, 0));
    const QString noRecord = L("사용 기록이 없어요");
    const QString badge = L("오래 안 씀");
    struct Case {
        const char* what;
        std::optional<QDateTime> installed;
        std::optional<QDateTime> lastUsed;
        QString sub;
        std::optional<QString> badge;
    };
    const QDateTime recent = now.addDays(-3);
    const QDateTime aDayShort = sixMonths.addDays(1);
    const QDateTime longAgo(QDate(2025, 11, 2), QTime(8, 0));
    const Case cases[] = {
        {"neither date", std::nullopt, std::nullopt, noRecord, std::nullopt},
        {"used when installed", recent, recent, noRecord, std::nullopt},
        {"installed and used long ago, same instant", longAgo, longAgo, noRecord, badge},
        {"no last use", installed, std::nullopt, L("기록 없음"), std::nullopt},
        {"used lately", installed, recent, Fmt::ago(recent), std::nullopt},
        {"exactly six months", installed, sixMonths, L("%1$@개월 동안 안 열었어요", QStringLiteral("6")), badge},
        {"a day short of six months", installed, aDayShort, Fmt::ago(aDayShort), std::nullopt},
        {"eight months, no installation date", std::nullopt, longAgo,
         L("%1$@개월 동안 안 열었어요", QStringLiteral("8")), badge},
        {"a last use in the future", installed, now.addMonths(2), Fmt::ago(now.addMonths(2)), std::nullopt},
    };
    for (const Case& c : cases) {
        const AppFacts::LastUse use = AppFacts::lastUse(c.installed, c.lastUsed, now);
        EXPECT_EQ(use.sub, c.sub) << c.what;
        EXPECT_EQ(use.badge, c.badge) << c.what;
    }
    EXPECT_EQ(AppFacts::date(std::nullopt), L("기록 없음"));
    EXPECT_EQ(AppFacts::date(installed), Fmt::formatters().date(installed));
}
