// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "support/Spin.h"
#include "ui/Loop.h"
#include "ui/Motion.h"

#include <QWidget>

using namespace tidora;

namespace {
// Runs Loop, an endless animation tied to a view, inside live windows and a turning event loop.
// The fixture's constructor switches motion on before each test; the one test about motion being
// off switches it off again before it builds its loop. Lambdas on the loop's signals gather
// counts, order and range while spinUntil waits for enough frames, so nothing here rests on exact
// times. Loop::tickingCount() covers all loops at once, so a loop left ticking by one test would
// upset the counts read in another.
class LoopTest : public test::UiTest {
protected:
    LoopTest() { Motion::setEnabled(true); }
};
} // namespace

// An endless animation costs nothing while nobody can see it: hidden, minimised or never started,
// its loop leaves the shared timer alone, and it goes on from the phase where it stopped.
TEST_F(LoopTest, TicksOnlyWhileItsViewIsOnScreen)
{
    QWidget window;
    auto* view = new QWidget(&window);
    // Declared after the window, the loop is destroyed first and so does not outlive the view it
    // follows.
    Loop loop(view, 1000);
    int frames = 0;
    QObject::connect(&loop, &Loop::advanced, &loop, [&] { ++frames; });
    loop.start(0.25);
    EXPECT_FALSE(loop.isTicking()) << "not shown yet";
    EXPECT_EQ(Loop::tickingCount(), 0);

    window.show();
    EXPECT_TRUE(loop.isTicking());
    EXPECT_EQ(Loop::tickingCount(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return frames >= 2; }));

    struct Case {
        const char* what;
        std::function<void()> away;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"the view hidden", [&] { view->hide(); }, [&] { view->show(); }},
        {"the window hidden", [&] { window.hide(); }, [&] { window.show(); }},
        {"the window minimised", [&] { window.setWindowState(Qt::WindowMinimized); },
         [&] { window.setWindowState(Qt::WindowNoState); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.away();
        EXPECT_FALSE(loop.isTicking());
        EXPECT_EQ(Loop::tickingCount(), 0) << "no timer runs for it";
        // Read once ticking has stopped, so the checks below can ask for exact equality.
        const qreal held = loop.phase();
        const int before = frames;
        {
            // A loop still on screen shows that frames went by meanwhile.
            QWidget other;
            other.show();
            Loop witness(&other, 1000);
            int seen = 0;
            QObject::connect(&witness, &Loop::advanced, &witness, [&] { ++seen; });
            witness.start();
            ASSERT_TRUE(test::spinUntil([&] { return seen >= 3; }));
        }
        EXPECT_EQ(frames, before);
        EXPECT_EQ(loop.phase(), held) << "the phase holds";
        c.back();
        EXPECT_TRUE(loop.isTicking());
        // Coming back takes no second start(): the loop counts as started throughout, and only its
        // ticking was suspended.
        EXPECT_TRUE(loop.isStarted());
    }

    loop.stop();
    EXPECT_FALSE(loop.isTicking());
    EXPECT_EQ(Loop::tickingCount(), 0);
}

TEST_F(LoopTest, PhaseRunsRoundAndReportsEachTurn)
{
    QWidget view;
    view.show();
    // A turn is only four frames long. From phase 0.5 the first wrap is about two frames away and
    // the second four more, so the wait is short.
    Loop loop(&view, 4 * Loop::kFrameMs);
    int turns = 0;
    // Outside the valid range, so the last check fails if no frame was ever reported.
    qreal last = -1;
    bool inRange = true;
    QObject::connect(&loop, &Loop::wrapped, &loop, [&] { ++turns; });
    QObject::connect(&loop, &Loop::advanced, &loop, [&](qreal phase) {
        inRange = inRange && phase >= 0 && phase < 1;
        last = phase;
    });
    loop.start(0.5);
    ASSERT_TRUE(test::spinUntil([&] { return turns >= 2; }));
    EXPECT_TRUE(inRange);
    EXPECT_GE(last, 0);
}

TEST_F(LoopTest, MotionOffNeverTicks)
{
    Motion::setEnabled(false);
    QWidget view;
    view.show();
    Loop loop(&view, 1000);
    loop.start(0.5);
    EXPECT_TRUE(loop.isStarted());
    EXPECT_FALSE(loop.isTicking());
    EXPECT_EQ(loop.phase(), 0.5);
}

// Two endless animations on screen advance on the one shared timer, frame by frame together.
TEST_F(LoopTest, LoopsOnScreenShareOneFrame)
{
    QWidget window;
    auto* a = new QWidget(&window);
    auto* b = new QWidget(&window);
    window.show();
    // The periods differ on purpose: sharing a frame must not depend on the length of the turn.
    Loop first(a, 1000), second(b, 700);
    QList<int> order;
    QObject::connect(&first, &Loop::advanced, &first, [&] { order << 1; });
    QObject::connect(&second, &Loop::advanced, &second, [&] { order << 2; });
    first.start();
    second.start();
    EXPECT_EQ(Loop::tickingCount(), 2);
    ASSERT_TRUE(test::spinUntil([&] { return order.size() >= 6; }));
    // Each frame advances both, in the order they started.
    for (qsizetype i = 0; i + 1 < order.size(); i += 2)
        EXPECT_EQ(order.mid(i, 2), (QList<int>{1, 2}));
}
