// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "support/Hover.h"
#include "support/Spin.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/RiskBadge.h"
#include "ui/RiskExplainer.h"
#include "ui/RiskLook.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace tidora;

namespace {
using tidora::test::hoverEnter;
using tidora::test::hoverLeave;
} // namespace

// Checks the look and wording of the three risk grades, then the badge that shows a grade and the
// popover that explains it. A hover starts a countdown that ends in the popover, and leaving
// cancels the countdown or closes the popover; a click skips the countdown and toggles. The
// geometry tests compare the popover with the badge in screen coordinates. Text comes from a given
// reason or from the grade's summary, and the badge and the explainer treat an empty reason
// differently.
TEST(RiskLook, GradientRunsTopToBottomAndEndsInTheGradesColour)
{
    for (Risk r : {Risk::safe, Risk::check, Risk::danger}) {
        const QLinearGradient g = Risks::gradient(r, QRectF(0, 10, 20, 30));
        // The line runs down the rectangle's middle: x is 0 + 20 / 2 = 10, and y goes from the top
        // at 10 to 10 + 30 = 40.
        EXPECT_EQ(g.start(), QPointF(10, 10));
        EXPECT_EQ(g.finalStop(), QPointF(10, 40));
        ASSERT_EQ(g.stops().size(), 2);
        EXPECT_EQ(g.stops().last().second, Risks::color(r));
        EXPECT_NE(g.stops().first().second, Risks::color(r));
    }
    EXPECT_EQ(Risks::color(Risk::safe), Palette::mint());
    EXPECT_EQ(Risks::color(Risk::check), Palette::amber());
    EXPECT_EQ(Risks::color(Risk::danger), Palette::rose());
    for (Risk r : {Risk::safe, Risk::check, Risk::danger})
        EXPECT_TRUE(Symbols::has(Risks::symbol(r)));
}

TEST(RiskLook, AccessibleLabelUsesTheReasonEvenWhenEmpty)
{
    EXPECT_EQ(RiskBadge::accessibleLabel(Risk::check, std::nullopt),
              Risks::label(Risk::check) + ". " + Risks::summary(Risk::check));
    // Only an absent reason brings in the summary. An empty string counts as a given reason, so
    // the label ends after the full stop and space.
    EXPECT_EQ(RiskBadge::accessibleLabel(Risk::check, QString()), Risks::label(Risk::check) + ". ");
    EXPECT_EQ(RiskBadge::accessibleLabel(Risk::danger, QStringLiteral("앱이 깨져요")),
              Risks::label(Risk::danger) + ". 앱이 깨져요");
    // The explainer, by contrast, falls back to the summary for an empty reason.
    EXPECT_EQ(RiskExplainer::explanation(Risk::check, QString()), Risks::summary(Risk::check));
    EXPECT_EQ(RiskExplainer::explanation(Risk::check, QStringLiteral("이유")), QStringLiteral("이유"));
}

class RiskBadgeView : public tidora::test::UiTest {};

// Follows the badge through its states: idle, pending, shown and idle again. Pending and shown
// never hold together, and one leave is enough to return to idle from either.
TEST_F(RiskBadgeView, ShortHoverOpensNothingAndEveryHoverRestartsTheDelay)
{
    RiskBadge badge(Risk::check, true);
    // Away from the pointer, which rests near the screen's corner: only the sent events hover it.
    badge.move(300, 300);
    badge.show();
    hoverEnter(&badge);
    EXPECT_TRUE(badge.isHoverPending());
    EXPECT_FALSE(badge.isInfoShown());
    hoverLeave(&badge);
    EXPECT_FALSE(badge.isHoverPending()) << "leaving cancels the countdown";
    hoverEnter(&badge);
    EXPECT_TRUE(badge.isHoverPending()) << "a new hover counts from the start";
    // The delay is real time, so the test has to keep events running until the timer fires.
    ASSERT_TRUE(tidora::test::spinUntil([&] { return badge.isInfoShown(); }));
    EXPECT_FALSE(badge.isHoverPending());
    // This enter arrives while the popover is already open. It must not start a second countdown
    // that could reopen the popover after the leave.
    hoverEnter(&badge);
    hoverLeave(&badge);
    EXPECT_FALSE(badge.isInfoShown()) << "leaving closes at once";
    EXPECT_FALSE(badge.isHoverPending()) << "a cancelled hover never opens";
}

// No events are spun between a click and its checks, so opening and closing must both take effect
// within the click. The popover object has to outlive its closing, because its visibility is read
// afterwards.
TEST_F(RiskBadgeView, ClickTogglesAtOnce)
{
    RiskBadge badge(Risk::safe);
    badge.show();
    QTest::mouseClick(&badge, Qt::LeftButton);
    EXPECT_TRUE(badge.isInfoShown());
    ASSERT_NE(badge.popover(), nullptr);
    EXPECT_TRUE(badge.popover()->isVisible());
    QTest::mouseClick(&badge, Qt::LeftButton);
    EXPECT_FALSE(badge.isInfoShown());
    EXPECT_FALSE(badge.popover()->isVisible());
}

// The bubble stands beside its badge, never over it: a window over the badge would take the
// pointer from it, and the badge would close again the moment it opened.
TEST_F(RiskBadgeView, OpensFromAnyPointOfTheBadgeAndNeverCoversIt)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* where;
        QPoint at;
        bool below;
    };
    // In the middle there is room above the badge, so the bubble goes there. At the top edge there
    // is none and it has to flip below.
    for (const Case& c : {Case{"middle of the screen", screen.center(), false},
                          Case{"top edge of the screen", screen.topLeft() + QPoint(200, 0), true}}) {
        SCOPED_TRACE(c.where);
        QWidget host;
        host.setGeometry(QRect(c.at, QSize(160, 40)));
        RiskBadge badge(Risk::check, true, std::nullopt, &host);
        badge.resize(badge.sizeHint());
        badge.move(10, 10);
        host.show();
        const QRect r = badge.rect();
        // QRect's corners are the last pixels inside it, so all five points still hit the badge.
        for (const QPoint p : {r.topLeft(), r.topRight(), r.center(), r.bottomLeft(), r.bottomRight()}) {
            QTest::mouseClick(&badge, Qt::LeftButton, {}, p);
            ASSERT_TRUE(badge.isInfoShown());
            const QRect bubble = badge.popover()->frameGeometry();
            // The popover's frame is in screen coordinates, so the badge's rectangle is mapped to
            // them before the two are compared.
            const QRect anchor(badge.mapToGlobal(QPoint(0, 0)), badge.size());
            EXPECT_FALSE(bubble.intersects(anchor))
                << "bubble " << bubble.y() << "+" << bubble.height() << " over the badge at " << anchor.y();
            EXPECT_EQ(badge.popover()->isBelow(), c.below);
            // QRect::bottom() is top + height - 1, so touching edges differ by 1: a badge at y 10
            // and 20 high ends at 29, and a bubble right below it starts at 30. Up to 4 passes as
            // touching.
            EXPECT_LE(c.below ? bubble.top() - anchor.bottom() : anchor.top() - bubble.bottom(), 4)
                << "the arrow reaches the badge";
            // Closing from the same point leaves the next click a closed badge to open.
            QTest::mouseClick(&badge, Qt::LeftButton, {}, p);
            ASSERT_FALSE(badge.isInfoShown());
        }
    }
}

TEST_F(RiskBadgeView, ExplainerListsAllGradesWithOnlyTheExplainedOneAtFullStrength)
{
    RiskExplainer explainer(Risk::check, std::nullopt);
    // The legend's rows are recognised by object name among the direct children only, so a widget
    // nested inside a row cannot be counted. Renaming those objects breaks this count.
    const QList<QWidget*> rows = explainer.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int current = 0, other = 0;
    for (QWidget* w : rows) {
        if (w->objectName() == QLatin1String("current"))
            ++current;
        else if (w->objectName() == QLatin1String("other"))
            ++other;
    }
    EXPECT_EQ(current, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(explainer.width(), 290);
    QStringList texts;
    for (QLabel* l : explainer.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(L("어떤 등급이든 휴지통을 비우기 전까지는 정리 이력에서 되돌릴 수 있어요.")));
    EXPECT_EQ(texts.count(Risks::summary(Risk::check)), 2) << "the summary explains, and again in the legend";
}

TEST_F(RiskBadgeView, LargeTextGrowsTheBadgeButNotItsInsets)
{
    RiskBadge small(Risk::safe, false);
    // The setting changes between the two constructions, while both size hints are read after it.
    // A badge therefore has to keep the scale it was built with.
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), true);
    RiskBadge large(Risk::safe, false);
    // Symbol only: 5 points beside and 3 above and below the symbol's square.
    EXPECT_EQ(small.sizeHint().width(), int(std::ceil(Symbols::side(12.5) + 10)));
    // Only the symbol's 12.5 points are scaled, to 14.375; the 10 points of inset are added
    // afterwards, unscaled.
    EXPECT_EQ(large.sizeHint().width(), int(std::ceil(Symbols::side(12.5 * 1.15) + 10)));
    // The height allows for a line of text even though only the symbol is shown, and takes the
    // taller of the two before adding 6.
    EXPECT_EQ(small.sizeHint().height(),
              int(std::ceil(
                  std::max(Symbols::side(12.5), QFontMetricsF(Fonts::system(12.5, QFont::DemiBold)).height()) + 6)));
}
