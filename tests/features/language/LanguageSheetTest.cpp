// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguageSheet.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "features/language/LanguageBadge.h"
#include "features/language/LanguageCard.h"
#include "support/Spin.h"
#include "support/TestHome.h"
#include "ui/EmptyStateView.h"
#include "ui/GradientButton.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tidora;
using L10n = AppLanguage;

namespace {

class LanguageSheetTest : public ::testing::Test {
protected:
    LanguageSheetTest() { Motion::setEnabled(false); }
    ~LanguageSheetTest() override { Motion::setEnabled(true); }

    test::TestHome home;
    Loc loc;
};

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(LanguageSearch, FindsByNamesCodesKeywordsWhateverCaseAccentsWidthOrSpaces)
{
    struct Case {
        QString query;
        QList<AppLanguage> exactly; // empty: see `includes`
        QList<AppLanguage> includes = {};
    };
    const Case cases[] = {
        {u("japanese"), {L10n::ja}},
        {u("JAPANESE"), {L10n::ja}},
        {u("Japanese   "), {L10n::ja}},
        {u("  japanése"), {L10n::ja}},
        {u("ｊａｐａｎ"), {L10n::ja}}, // full-width letters
        {u("日本語"), {L10n::ja}},     // native name
        {u("brazil"), {L10n::ptBR}},   // keyword
        {u("chinese"), {L10n::zhHans, L10n::zhHant}},
        {u("Français"), {L10n::fr}},    // native, accented
        {u("francais"), {L10n::fr}},    // native, accent left out
        {u("ΕΛΛΗΝΙΚΑ"), {L10n::el}},    // native, upper case, accent dropped by folding
        {u("zh-Hant"), {L10n::zhHant}}, // code
        {u("简"), {}, {L10n::zhHans}},  // badge text
        {u("BR"), {}, {L10n::ptBR}},    // badge text
        {u("日本"), {}, {L10n::ja}},    // the name as written in Chinese or Japanese
        {u("Japonés"), {L10n::ja}},     // the name in Spanish
        {u("xyzzy"), {}},
    };
    for (const Case& c : cases) {
        const QList<AppLanguage> found = LanguageSheet::results(c.query);
        if (!c.includes.isEmpty()) {
            for (AppLanguage l : c.includes)
                EXPECT_TRUE(found.contains(l))
                    << c.query.toStdString() << " misses " << AppLanguages::code(l).toStdString();
        } else {
            EXPECT_EQ(found, c.exactly) << c.query.toStdString();
        }
        EXPECT_FALSE(found.contains(L10n::system)) << c.query.toStdString();
    }
}

TEST(LanguageSearch, EmptyOrBlankQueryListsAllThirtyInOrder)
{
    for (const QString& q : {QString(), u("   "), u("\t ")}) {
        const QList<AppLanguage> all = LanguageSheet::results(q);
        ASSERT_EQ(all.size(), 30);
        EXPECT_EQ(all.first(), L10n::ko);
        EXPECT_EQ(all.last(), L10n::hi);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    }
}

TEST_F(LanguageSheetTest, SystemCardEmptyStateAndClearButtonFollowTheQuery)
{
    LanguageSheet sheet(loc);
    struct Case {
        const char* query;
        bool systemCard;
        bool clear;
        int results;
    };
    const Case cases[] = {
        {"", true, false, 30},
        {"   ", false, true, 30},
        {"fren", false, true, 1},
        {"xyzzy", false, true, 0},
    };
    const QString count = sheet.countLabel()->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        sheet.setQuery(u(c.query));
        EXPECT_EQ(sheet.systemCardShown(), c.systemCard);
        EXPECT_EQ(sheet.clearButtonShown(), c.clear);
        EXPECT_EQ(sheet.shown().size(), c.results);
        EXPECT_EQ(sheet.emptyStateShown(), c.results == 0);
        EXPECT_EQ(sheet.countLabel()->text(), count); // never follows the search
    }
    EXPECT_EQ(count, L("%1$@개 언어", Count(30)));
    EXPECT_EQ(sheet.emptyState()->titleLabel()->text(), L("찾는 언어가 없어요"));

    sheet.clearButton()->click();
    EXPECT_TRUE(sheet.query().isEmpty());
    EXPECT_TRUE(sheet.systemCardShown());
    EXPECT_FALSE(sheet.clearButtonShown());
}

TEST_F(LanguageSheetTest, GridHasTwoColumnsKoreanFirstHindiLast)
{
    LanguageSheet sheet(loc);
    sheet.show();
    QCoreApplication::processEvents();
    const LanguageCard* ko = sheet.card(L10n::ko);
    const LanguageCard* en = sheet.card(L10n::en);
    const LanguageCard* ja = sheet.card(L10n::ja);
    const LanguageCard* hi = sheet.card(L10n::hi);
    EXPECT_EQ(ko->y(), en->y());
    EXPECT_LT(ko->x(), en->x());
    EXPECT_EQ(ja->x(), ko->x());
    EXPECT_GT(ja->y(), ko->y());
    EXPECT_EQ(hi->x(), en->x()); // the 30th sits in the second column
    EXPECT_EQ(ko->width(), en->width());
    for (AppLanguage l : AppLanguages::all())
        EXPECT_EQ(sheet.card(l)->height(), LanguageCard::kHeight) << AppLanguages::code(l).toStdString();
    EXPECT_EQ(sheet.size(), QSize(620, 560));
}

TEST_F(LanguageSheetTest, OpensWithTheCursorInTheSearchFieldAndTypingFilters)
{
    LanguageSheet sheet(loc);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(test::spinUntil([&] { return sheet.searchField()->hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("japan"));
    EXPECT_EQ(sheet.shown(), QList<AppLanguage>{L10n::ja});
}

TEST_F(LanguageSheetTest, PickingAppliesAtOnceMarksOneCardAndKeepsTheSheetOpen)
{
    loc.setLanguage(L10n::ko);
    LanguageSheet sheet(loc);
    sheet.show();
    QSignalSpy dismissed(&sheet, &LanguageSheet::dismissRequested);
    const auto marked = [&] {
        QList<AppLanguage> on;
        for (AppLanguage l : AppLanguages::all())
            if (sheet.card(l)->isSelected())
                on << l;
        return on;
    };
    EXPECT_EQ(marked(), QList<AppLanguage>{L10n::ko});

    sheet.card(L10n::fr)->click();
    EXPECT_EQ(loc.language(), L10n::fr);
    EXPECT_EQ(AppPaths::defaults()->value(QStringLiteral("appLanguage")).toString(), QStringLiteral("fr"));
    EXPECT_EQ(marked(), QList<AppLanguage>{L10n::fr});
    EXPECT_EQ(sheet.card(L10n::fr)->checkmarkShown(), 1);
    EXPECT_EQ(sheet.card(L10n::ko)->checkmarkShown(), 0);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(dismissed.count(), 0);

    sheet.card(L10n::system)->click();
    EXPECT_EQ(marked(), QList<AppLanguage>{L10n::system});

    sheet.doneButton()->click();
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(LanguageSheetTest, CardsSpeakTheInterfaceLanguage)
{
    loc.setLanguage(L10n::en);
    LanguageSheet sheet(loc);
    // Its own name in English equals its native name: the second line stays empty.
    EXPECT_EQ(sheet.card(L10n::en)->firstLine(), QStringLiteral("English"));
    EXPECT_TRUE(sheet.card(L10n::en)->secondLine().isEmpty());
    EXPECT_EQ(sheet.card(L10n::de)->firstLine(), QStringLiteral("Deutsch"));
    EXPECT_EQ(sheet.card(L10n::de)->secondLine(), QStringLiteral("German"));
    EXPECT_EQ(sheet.card(L10n::system)->firstLine(), L("시스템 설정 따르기"));
    EXPECT_EQ(sheet.card(L10n::system)->secondLine(), AppLanguages::native(Loc::systemChoice()));

    // A pick switches the texts of the open sheet too.
    sheet.card(L10n::de)->click();
    EXPECT_EQ(sheet.card(L10n::en)->secondLine(), AppLanguages::displayName(L10n::en, QStringLiteral("de")));
    EXPECT_EQ(sheet.doneButton()->title(), L("완료"));
}

TEST(LanguageBadge, NonLatinTextIsLargerAndEverySizeFollowsTheTextSetting)
{
    struct Case {
        const char* text;
        qreal scale;
        qreal points;
    };
    const Case cases[] = {
        {"EN", 1.0, 11},
        {"简", 1.0, 13},
        {"繁", 1.15, 14.95},
        {"BR", 1.15, 12.65},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LanguageBadge::textPoints(u(c.text), c.scale), c.points, 1e-9) << c.text;
}

} // namespace
