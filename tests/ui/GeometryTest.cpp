// SPDX-License-Identifier: GPL-3.0-or-later
// The pure measures behind the drawn components: ring arcs, bar widths, band travel, radii.
#include "UiTest.h"

#include "ui/BreathingGlow.h"
#include "ui/GradientProgressBar.h"
#include "ui/HeroCard.h"
#include "ui/RingGeometry.h"
#include "ui/ShimmerBand.h"
#include "ui/SizeBar.h"

#include <cmath>
#include <limits>

using namespace tidora;
using RingGeometry::Arc;

namespace {
// Pins the arithmetic behind the drawn components with tables of input and expected result,
// calling static functions that need no window. Ring positions are fractions of one turn from
// twelve o'clock, while bar and band measures are in the units of the width passed in.
// Out-of-range and NaN input appears in several tables because the functions have to return
// something drawable for it. This helper compares two lists of arcs; its ASSERT on the size leaves
// only the helper, which is enough to keep the loop from indexing past the shorter list. One
// fixture-based test checks that a live bar uses the same measure.
void expectArcs(const QList<Arc>& got, const QList<Arc>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].from, want[i].from, 1e-9) << "arc " << i;
        EXPECT_NEAR(got[i].to, want[i].to, 1e-9) << "arc " << i;
    }
}
} // namespace

TEST(RingGeometry, ArcsFollowEachOtherClockwiseWithGaps)
{
    struct Case {
        const char* name;
        QList<double> fractions;
        double progress;
        QList<Arc> arcs;
    };
    // Each share starts where the one before ended, and a share above 0.02 then loses 0.006 at
    // both ends: 0.5 and 0.3 cover 0 to 0.5 and 0.5 to 0.8, drawn as 0.006 to 0.494 and 0.506 to
    // 0.794. Limits come after that, so 0.7 and 0.6 give a second arc of 0.706 to 1.294, cut to
    // 1.0 with no gap at its end. Progress is a position on the ring, not a share of each arc: 0.6
    // ends the second arc there. Empty shares still return an arc, which keeps indices in step
    // with the input.
    const QList<Case> cases{
        {"single full segment leaves 0.012 open at twelve", {1.0}, 1.0, {{0.006, 0.994}}},
        {"two large segments are 0.012 apart", {0.5, 0.3}, 1.0, {{0.006, 0.494}, {0.506, 0.794}}},
        {"0.02 and less have no gaps", {0.015, 0.02}, 1.0, {{0.0, 0.015}, {0.015, 0.035}}},
        {"0.025 loses 0.006 at each end", {0.025}, 1.0, {{0.006, 0.019}}},
        {"past one turn is cut at twelve", {0.7, 0.6}, 1.0, {{0.006, 0.694}, {0.706, 1.0}}},
        {"a segment starting past the turn draws nothing", {1.0, 0.5}, 1.0, {{0.006, 0.994}, {1.0, 1.0}}},
        {"sweep reveals only what it has reached", {0.5, 0.3}, 0.6, {{0.006, 0.494}, {0.506, 0.6}}},
        {"before the sweep nothing shows", {0.5, 0.3}, 0.0, {{0.0, 0.0}, {0.0, 0.0}}},
        // A negative share moves the next start back before twelve; what lies there is not drawn.
        {"zero and negative shares stay empty", {0.0, -0.1, 0.3}, 1.0, {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.194}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectArcs(RingGeometry::arcs(c.fractions, c.progress), c.arcs);
    }
}

TEST(RingGeometry, NotANumberNeverPoisonsTheRing)
{
    const QList<Arc> arcs = RingGeometry::arcs({std::nan(""), 0.5}, std::nan(""));
    for (const Arc& a : arcs) {
        EXPECT_FALSE(std::isnan(a.from));
        EXPECT_FALSE(std::isnan(a.to));
    }
    // A NaN share counts as zero and does not move the next start, so 0.5 still begins at twelve.
    // The progress left out here means a fully revealed ring.
    expectArcs(RingGeometry::arcs({std::nan(""), 0.5}), {{0, 0}, {0.006, 0.494}});
}

TEST(SizeBar, FillWidth)
{
    const double nan = std::nan("");
    struct Case {
        double fraction;
        bool shown;
        qreal width;
    };
    // On a width of 200 the result stays between a stub of 4 and the full 200: 0.01 would be 2 and
    // is raised to 4. NaN fills the bar, and a bar not yet shown has its stub whatever the
    // fraction.
    const QList<Case> cases{{0.0, true, 4},   {-3.0, true, 4},  {0.5, true, 100}, {1.0, true, 200},
                            {2.5, true, 200}, {nan, true, 200}, {0.01, true, 4},  {0.5, false, 4}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SizeBar::fillWidth(200, c.fraction, c.shown), c.width) << c.fraction << " shown " << c.shown;
}

class SizeBarView : public tidora::test::UiTest {};

TEST_F(SizeBarView, GrowsFromItsStubWhenShown)
{
    SizeBar bar(0.5, Qt::red);
    bar.resize(300, 6);
    // Nothing waits between show() or setFraction() and the reading, so under this fixture the bar
    // has to reach its new width at once: 300 * 0.5 = 150, then 300 * 0.2 = 60.
    EXPECT_DOUBLE_EQ(bar.drawnFillWidth(), 4);
    bar.show();
    EXPECT_DOUBLE_EQ(bar.drawnFillWidth(), 150);
    bar.setFraction(0.2);
    EXPECT_DOUBLE_EQ(bar.drawnFillWidth(), 60);
}

TEST(GradientProgressBar, FillNeverNarrowerThanItsDot)
{
    struct Case {
        double shown;
        qreal width;
    };
    // The dot's 8 is the lower limit, so 0.01 of 300, which is 3, becomes 8. NaN gives the dot
    // here, unlike SizeBar, which fills up.
    for (const Case& c : QList<Case>{{0, 8}, {-1, 8}, {0.01, 8}, {0.5, 150}, {1, 300}, {1.5, 300}, {std::nan(""), 8}})
        EXPECT_DOUBLE_EQ(GradientProgressBar::fillWidth(300, 8, c.shown), c.width) << c.shown;
}

TEST(GradientProgressBar, SheenTravelsFromBeforeTheBarToPastIt)
{
    // The offset runs from 90 before the bar to 90 past its 300, a travel of 480.
    EXPECT_DOUBLE_EQ(GradientProgressBar::sheenOffset(300, 0), -90);
    EXPECT_DOUBLE_EQ(GradientProgressBar::sheenOffset(300, 1), 390);
}

TEST(ShimmerBand, WidthAndTravel)
{
    // The centre starts half a band before the left end and stops half a band past the right one,
    // so the band is fully outside at both: for 60, a band of 40 goes from -20 to 80. The band
    // does not simply scale with the width, being 40 for 60 but 90 for 200.
    EXPECT_DOUBLE_EQ(ShimmerBand::bandWidth(60), 40);
    EXPECT_DOUBLE_EQ(ShimmerBand::bandCentre(60, 0), -20);
    EXPECT_DOUBLE_EQ(ShimmerBand::bandCentre(60, 1), 80);
    EXPECT_DOUBLE_EQ(ShimmerBand::bandWidth(200), 90);
    EXPECT_DOUBLE_EQ(ShimmerBand::bandCentre(200, 0), -45);
    EXPECT_DOUBLE_EQ(ShimmerBand::bandCentre(200, 1), 245);
}

TEST(BreathingGlow, RadiusNeverExceedsACapsule)
{
    // Half the height of 46 is both the default and the ceiling: 12 is kept, 40 is cut to 23.
    EXPECT_DOUBLE_EQ(BreathingGlow::effectiveRadius(std::nullopt, 46), 23);
    EXPECT_DOUBLE_EQ(BreathingGlow::effectiveRadius(12.0, 46), 12);
    EXPECT_DOUBLE_EQ(BreathingGlow::effectiveRadius(40.0, 46), 23);
}

TEST(HeroCard, WashStopsAreTheTintAtNinePercentThenClear)
{
    const QGradientStops one = HeroCard::washStops({QColor(255, 0, 0)});
    ASSERT_EQ(one.size(), 2);
    EXPECT_DOUBLE_EQ(one[0].first, 0);
    EXPECT_NEAR(one[0].second.alphaF(), 0.09, 0.005);
    EXPECT_EQ(one[0].second.red(), 255);
    EXPECT_DOUBLE_EQ(one[1].first, 1);
    EXPECT_EQ(one[1].second.alpha(), 0);

    // With n tints, tint i sits at i / n and the clear stop at 1, so three tints give 0, 1/3, 2/3
    // and 1. With none, a single clear stop remains, so the list is never empty.
    const QGradientStops three = HeroCard::washStops({Qt::red, Qt::green, Qt::blue});
    ASSERT_EQ(three.size(), 4);
    EXPECT_NEAR(three[1].first, 1.0 / 3, 1e-9);
    EXPECT_NEAR(three[2].first, 2.0 / 3, 1e-9);

    const QGradientStops none = HeroCard::washStops({});
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].second.alpha(), 0);
}
