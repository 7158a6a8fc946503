// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashStore.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace tidora;
using test::spinUntil;

namespace {

using tidora::test::MB;

// Drives a TrashStore with scripted measurements instead of a real Trash and checks what it
// publishes. A test queues totals and free space in a Script, hands its function to setMeasure,
// and each refresh then takes one entry from the queue. Measurements finish asynchronously, so the
// tests spin until the store is idle before they read its state. Where timing matters, a semaphore
// holds a measurement open, so that overlapping requests happen on purpose and not by luck.
TrashInfo trashOf(qint64 total, bool readable = true)
{
    TrashInfo info;
    info.total = total;
    info.local = total;
    info.count = total > 0 ? 1 : 0;
    info.readable = readable;
    return info;
}

// Measurements handed out one per refresh, in order; counts how often the store measured.
struct Script {
    struct State {
        QMutex lock;
        std::deque<TrashStore::Measurement> next;
        int calls = 0;
        // Not owned, and read without the lock: set it before the first measurement, and let every
        // waiting measurement through before the semaphore is destroyed.
        QSemaphore* gate = nullptr;
    };
    // Shared with the function from measure(), so the queue outlives the Script for as long as the
    // store keeps that function.
    std::shared_ptr<State> state = std::make_shared<State>();

    void push(qint64 total, qint64 available, bool readable = true)
    {
        QMutexLocker l(&state->lock);
        state->next.push_back({trashOf(total, readable), available});
    }
    int calls() const
    {
        QMutexLocker l(&state->lock);
        return state->calls;
    }
    TrashStore::Measure measure() const
    {
        return [s = state](TrashSizeCache&) {
            // Waits before taking the lock; otherwise a held measurement would block push() and
            // calls() on the test's thread.
            if (s->gate)
                s->gate->acquire();
            QMutexLocker l(&s->lock);
            ++s->calls;
            // An empty queue gives a default Measurement and still counts as a call, so a test
            // that only counts calls need not push anything.
            TrashStore::Measurement m = s->next.empty() ? TrashStore::Measurement{} : s->next.front();
            if (!s->next.empty())
                s->next.pop_front();
            return m;
        };
    }
};

// Parameters, not lambda captures: a coroutine lambda's captures die with the lambda object.
QCoro::Task<> measureThenMark(TrashStore* store, bool* done)
{
    // The flag is set only once the awaited measurement has finished, so polling it tells the test
    // when to read the store.
    co_await store->measureNow();
    *done = true;
}

// Relies on running() being true as soon as refresh() returns, or the wait would end at once. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void refreshAndWait(TrashStore& store)
{
    store.refresh();
    ASSERT_TRUE(spinUntil([&] { return !store.running(); }));
}

} // namespace

TEST(TrashStore, EmptiedElsewhereNeedsABigDropMatchedByFreedSpaceOutsideTheUndoWindow)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime past = now.addSecs(-60);
    struct Case {
        const char* what;
        bool loaded;
        // The gain is the change in free space between two measurements, and it is negative when
        // space shrank.
        qint64 before, after, gain;
        bool readableBefore, readableAfter;
        QDateTime ignoreUntil;
        bool reported;
    };
    // Each unreported row breaks one condition and keeps the others. Both size limits are strict:
    // a drop must exceed 20,000,000 bytes, and the gain must exceed half the drop. For a drop of
    // 30 MB, a gain of 15 MB is not enough, but one byte more is.
    const Case cases[] = {
        {"a clear emptying", true, 100 * MB, 0, 100 * MB, true, true, past, true},
        {"never on the first measurement", false, 100 * MB, 0, 100 * MB, true, true, past, false},
        {"a drop of exactly 20,000,000 bytes", true, 20 * MB, 0, 20 * MB, true, true, past, false},
        {"a drop of 20,000,001 bytes", true, 20 * MB + 1, 0, 20 * MB, true, true, past, true},
        {"half the drop equal to the gain", true, 30 * MB, 0, 15 * MB, true, true, past, false},
        {"half the drop just below the gain", true, 30 * MB, 0, 15 * MB + 1, true, true, past, true},
        {"files moved out, no space freed (an undo)", true, 100 * MB, 0, 0, true, true, past, false},
        {"space shrank meanwhile", true, 100 * MB, 0, -5 * MB, true, true, past, false},
        {"within the undo window", true, 100 * MB, 0, 100 * MB, true, true, now.addSecs(15), false},
        {"the window just ended", true, 100 * MB, 0, 100 * MB, true, true, now.addMSecs(-1), true},
        {"old record unreadable", true, 100 * MB, 0, 100 * MB, false, true, past, false},
        {"new record unreadable", true, 100 * MB, 0, 100 * MB, true, false, past, false},
        {"the Trash grew", true, 0, 100 * MB, 100 * MB, true, true, past, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrashStore::emptiedElsewhere(c.loaded, trashOf(c.before, c.readableBefore),
                                               trashOf(c.after, c.readableAfter), c.gain, now, c.ignoreUntil),
                  c.reported);
    }
}

TEST(TrashStore, RefreshPublishesEachMeasurementAndNoticesAnEmptyingElsewhere)
{
    TrashStore store;
    Script script;
    store.setMeasure(script.measure());
    // Long enough that the 60 MB figure from the second step is still shown in all later checks.
    store.setFreedHold(std::chrono::minutes(1));
    QDateTime clock = QDateTime::currentDateTimeUtc();
    // The clock stands still, so the 15-second window set below cannot run out during a slow run.
    store.setClock([&clock] { return clock; });

    struct Step {
        const char* what;
        qint64 total, available;
        bool readable;
        std::optional<qint64> freed;
    };
    // Step two drops from 100 to 40 MB while free space rises from 1000 to 1060 MB, so 60 MB is
    // reported. Step three would pass on size too, with 40 MB gone and 40 MB gained, and is held
    // back only because it is unreadable.
    const Step steps[] = {
        {"first measurement: never an emptying", 100 * MB, 1000 * MB, true, std::nullopt},
        {"60 MB gone and 60 MB free again", 40 * MB, 1060 * MB, true, 60 * MB},
        {"unreadable now: taken, nothing reported", 0, 1100 * MB, false, 60 * MB},
        {"readable again, grown", 90 * MB, 1100 * MB, true, 60 * MB},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        script.push(s.total, s.available, s.readable);
        refreshAndWait(store);
        EXPECT_TRUE(store.loaded());
        EXPECT_EQ(store.info(), trashOf(s.total, s.readable));
        EXPECT_EQ(store.freed(), s.freed);
    }

    // An undo moves files out of the Trash; a drop within its window is not an emptying, even when
    // space happens to grow at the same time.
    store.setIgnoreDropsUntil(clock.addSecs(15));
    // From 90 MB to 0 with 100 MB gained: without the window this would replace the 60 MB figure
    // with 90 MB.
    script.push(0, 1200 * MB);
    refreshAndWait(store);
    EXPECT_EQ(store.freed(), 60 * MB);
    EXPECT_EQ(store.info().total, 0);
}

TEST(TrashStore, FreedIsClearedAfterItsHoldByTheNoticeThatSetItFirst)
{
    TrashStore store;
    Script script;
    store.setMeasure(script.measure());
    // The hold must outlast the second refresh below, so that both notices are pending at the same
    // time.
    store.setFreedHold(std::chrono::seconds(3));
    script.push(300 * MB, 0);
    refreshAndWait(store);

    // The drop and the gain are both 100 MB, which starts the three-second hold.
    script.push(200 * MB, 100 * MB);
    refreshAndWait(store);
    ASSERT_EQ(store.freed(), 100 * MB);

    // The second notice would hold its figure for an hour: what clears it is the first one's end.
    store.setFreedHold(std::chrono::hours(1));
    script.push(100 * MB, 200 * MB);
    refreshAndWait(store);
    EXPECT_EQ(store.freed(), 100 * MB) << "the second emptying shows its own figure";

    // Created after both notices, so it records only the clearing and not the signals for setting
    // a figure.
    QSignalSpy cleared(&store, &TrashStore::freedChanged);
    ASSERT_TRUE(spinUntil([&] { return !store.freed(); })) << "each notice clears what is shown";
    EXPECT_EQ(cleared.count(), 1);
}

TEST(TrashStore, WatchersShareOneTimerAndMeasurementsNeverOverlap)
{
    TrashStore store;
    Script script;
    QSemaphore gate;
    // Set with no permits, so the first measurement stays open until the release below.
    script.state->gate = &gate;
    store.setMeasure(script.measure());

    store.stop();
    EXPECT_EQ(store.users(), 0) << "a stop without a start does nothing";
    EXPECT_FALSE(store.timerRunning());

    store.start();
    // Adds a user while the first measurement is still held at the gate, so it must start neither
    // a second measurement nor a second timer.
    store.start();
    EXPECT_EQ(store.users(), 2);
    EXPECT_TRUE(store.running());
    EXPECT_EQ(store.findChildren<QTimer*>().size(), 1);
    // More permits than needed: a wrongly started second measurement would get through and show up
    // in calls() instead of waiting unseen.
    gate.release(10);
    ASSERT_TRUE(spinUntil([&] { return store.loaded() && !store.running(); }));
    EXPECT_EQ(script.calls(), 1) << "the second start's measurement found the first one running";

    // One of two users leaves, so the timer goes on; it ends with the last one. A further stop
    // must leave the count at 0, not below.
    store.stop();
    EXPECT_TRUE(store.timerRunning());
    store.stop();
    EXPECT_FALSE(store.timerRunning());
    store.stop();
    EXPECT_EQ(store.users(), 0);
}

TEST(TrashStore, MeasureNowWaitsForARunningMeasurementThenMeasuresAgain)
{
    TrashStore store;
    Script script;
    QSemaphore gate;
    script.state->gate = &gate;
    store.setMeasure(script.measure());
    // Two different totals show which measurement was published last: 50 MB from refresh(), 10 MB
    // from measureNow().
    script.push(50 * MB, 0);
    script.push(10 * MB, 0);

    store.refresh();
    bool done = false;
    // A QCoro task starts running when it is called, so measureNow() is reached while the first
    // measurement is still held at the gate.
    auto waiting = measureThenMark(&store, &done);
    // One permit for each measurement; if measureNow() only joined the running one, calls() would
    // stay at 1 and the total at 50 MB.
    gate.release(2);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(script.calls(), 2);
    EXPECT_EQ(store.info().total, 10 * MB);
}
