// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewFixture.h"

#include "features/overview/OverviewStartup.h"
#include "support/Spin.h"

#include <gtest/gtest.h>

using namespace tidora;
using namespace std::chrono_literals;
using test::spinUntil;

namespace {

// Both states count, because a scan that has already finished is no longer running and shows only
// as a last result.
bool scanRequested(const AppModel& model)
{
    return model.isSmartScanning() || model.lastScan().has_value();
}

// Lets queued resumptions run without the clock moving.
void drain()
{
    // The predicate never holds, so this spins for the whole limit. That gives a wrongly early
    // scan time to show before a test asserts there is none.
    spinUntil([] { return false; }, 50);
}

} // namespace

TEST(OverviewStartup, WithAccessTheQuickScanIsRequestedAtOnceAndTheDiskReadAgainAfterIt)
{
    test::OverviewFixture f;
    auto view = f.open();
    EXPECT_TRUE(f.model.access().granted());
    ASSERT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    EXPECT_TRUE(f.model.lastScan().has_value());
    // With access granted the start must not sleep on the clock at all; the test never advances
    // it, so a wait would also keep startedUp() from coming true.
    EXPECT_EQ(f.clock->pending(), 0u) << "nothing waited";

    EXPECT_TRUE(spinUntil([&] { return f.reads >= 2; })) << "built, then read again after the scan";
}

TEST(OverviewStartup, WithoutAccessItWaitsASecondThenAsLongAsTheGuideIsUp)
{
    {
        SCOPED_TRACE("guide closed");
        test::OverviewFixture f;
        f.access = false;
        // The fixture's constructor already refreshed with access granted, so the changed flag
        // needs another refresh before the view is opened.
        f.model.access().refresh();
        auto view = f.open();
        drain();
        EXPECT_FALSE(scanRequested(f.model));
        f.clock->advance(999ms);
        drain();
        EXPECT_FALSE(scanRequested(f.model));
        // 999 ms must not be enough and the 1000th must be, which pins the wait to exactly one
        // second.
        f.clock->advance(1ms);
        EXPECT_TRUE(spinUntil([&] { return scanRequested(f.model); }));
        // The model must not go while its scans are out.
        EXPECT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    }
    {
        SCOPED_TRACE("guide on screen");
        test::OverviewFixture f;
        f.access = false;
        f.model.access().refresh();
        // The guide has to be up before the first second ends, or the wait would finish there as
        // in the case above.
        f.model.access().setShowGuide(true);
        auto view = f.open();
        f.clock->advance(1000ms);
        drain();
        // The checks fall at 1000, 1400 and 1800 ms, and the last advance reaches 2200 ms with the
        // guide still up.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(scanRequested(f.model));
            f.clock->advance(400ms);
            drain();
        }
        // Exactly one sleeper is left, so repeated looks replace each other instead of piling up.
        EXPECT_EQ(f.clock->pending(), 1u) << "the next look at the guide";
        f.model.access().setShowGuide(false);
        drain();
        EXPECT_FALSE(scanRequested(f.model)) << "the poll notices at its next beat";
        f.clock->advance(400ms);
        EXPECT_TRUE(spinUntil([&] { return scanRequested(f.model); }));
        EXPECT_TRUE(spinUntil([&] { return view->startedUp(); }, 20000));
    }
}

TEST(OverviewStartup, LeavingDuringTheWaitEndsItAndStillRequestsTheQuickScan)
{
    test::OverviewFixture f;
    f.access = false;
    f.model.access().refresh();
    f.model.access().setShowGuide(true);
    auto view = f.open();
    f.clock->advance(1000ms);
    drain();
    EXPECT_FALSE(scanRequested(f.model));
    // Destroying the view is the only event from here on. The scan belongs to the model, which
    // outlives the view, so its result can still arrive.
    view.reset();
    EXPECT_TRUE(spinUntil([&] { return f.model.lastScan().has_value(); }, 20000))
        << "the clock never moved again: the view going ended the wait";
    EXPECT_EQ(f.clock->pending(), 0u);
}

TEST(OverviewStartup, EveryVisitWatchesTheTrashOnceAndLetsGoWhenLeft)
{
    test::OverviewFixture f;
    // The view dies at the end of each round, so a watch that was not released would make the
    // count 2 on the second visit.
    for (int visit = 0; visit < 5; ++visit) {
        auto view = f.open();
        ASSERT_TRUE(spinUntil([&] { return view->watchingTrash(); }));
        EXPECT_EQ(f.model.trash().users(), 1);
        EXPECT_TRUE(f.model.trash().timerRunning());
        // Shown again (the window back from the dock) is not a new visit.
        view->hide();
        view->show();
        drain();
        EXPECT_EQ(f.model.trash().users(), 1);
    }
    EXPECT_EQ(f.model.trash().users(), 0);
    EXPECT_FALSE(f.model.trash().timerRunning());
}

TEST(OverviewStartup, APauseEndsAtOnceWithoutAViewer)
{
    auto clock = std::make_shared<test::ManualClock>();
    // A null viewer must complete the task before it registers with the clock, hence ready at once
    // and nothing pending.
    auto pause = OverviewStartup::pause(clock, 1000ms, QPointer<QObject>());
    EXPECT_TRUE(pause.isReady());
    EXPECT_EQ(clock->pending(), 0u);
}
