// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Pane.h"
#include "core/Place.h"
#include "core/Risk.h"
#include "core/Toast.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tidora;

// Every listed pane must survive the trip to text and back, and a new one has to raise the count
// here. Matching is exact, case included: largeFiles is known, LargeFiles is not.
TEST(Pane, RawValuesRoundTripAndUnknownTextsYieldNothing)
{
    EXPECT_EQ(Panes::all().size(), 13u);
    for (Pane p : Panes::all())
        EXPECT_EQ(Panes::fromRaw(Panes::rawValue(p)), p);
    EXPECT_EQ(Panes::fromRaw(QStringLiteral("largeFiles")), Pane::largeFiles);
    for (const char* bad : {"LargeFiles", "", "trash"})
        EXPECT_FALSE(Panes::fromRaw(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Pane, DeclarationOrderIsTheSidebarOrder)
{
    // A pane added or moved in the list has to take the same position here.
    const QStringList expected = {"overview", "review",  "apps",    "caches",    "downloads", "screenshots", "largeFiles",
                                  "finalCut", "videoAddons", "backups", "history", "developer", "settings"};
    QStringList actual;
    for (Pane p : Panes::all())
        actual << Panes::rawValue(p);
    EXPECT_EQ(actual, expected);
}

TEST(Pane, FinalCutTitleIsNeverTranslated)
{
    EXPECT_EQ(Panes::title(Pane::finalCut), QStringLiteral("Final Cut Pro"));
    EXPECT_EQ(Panes::symbol(Pane::developer), QStringLiteral("chevron.left.forwardslash.chevron.right"));
}

TEST(Risk, NumbersMapToGradesAndOthersToNothing)
{
    // 0 and 4 lie just outside the valid range of 1 to 3.
    EXPECT_FALSE(Risks::fromNumber(0));
    EXPECT_FALSE(Risks::fromNumber(4));
    EXPECT_EQ(Risks::fromNumber(1), Risk::safe);
    EXPECT_EQ(Risks::fromNumber(2), Risk::check);
    EXPECT_EQ(Risks::fromNumber(3), Risk::danger);
    EXPECT_EQ(Risks::number(Risk::danger), 3);
}

TEST(Toast, NoticesWithDifferentIdsDiffer)
{
    const Toast a = Toast::make(QStringLiteral("done"), Toast::Style::success);
    const Toast b = Toast::make(QStringLiteral("done"), Toast::Style::success);
    // Text and style are equal, so the difference has to come from what make adds on each call;
    // the next line shows that a toast still equals itself.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, a);
}

TEST(Place, EqualWhenPaneAndGroupMatch)
{
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Place{Pane::review, std::nullopt}), (Place{Pane::review, std::nullopt}));
    EXPECT_NE((Place{Pane::review, QStringLiteral("dup")}), (Place{Pane::review, std::nullopt}));
}
