// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/ScanSizes.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include "support/Gate.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QMutex>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;
using State = ReviewStep::State;

// Runs whole reviews on a model whose scanners return fixed lists, and checks the order of the
// steps, what they record, how a review ends and what cancelling or cleaning does midway.
// RunFixture plugs the scanners in; a Gate passed to setApps or setCaches blocks that scan, so a
// test can act while a chosen step runs. A typical test sets lists and gates, starts the review,
// spins until a step reaches a state, acts, opens the gate and compares states and amounts. A
// scanner must be replaced before the scan that should use it starts.
CacheItem sizedCache(const QString& path, qint64 size)
{
    CacheItem c;
    c.url = path;
    c.appName = QStringLiteral("App");
    c.size = size;
    return c;
}

/// A model whose scanners answer at once from fixed lists, with hooks to hold the caches scan.
struct RunFixture {
    // Declared before the model, so the test home exists when the model is built and outlives it.
    test::TestHome home;
    std::shared_ptr<test::ManualTicks> ticks = std::make_shared<test::ManualTicks>();
    AppModel model{ticks};
    std::shared_ptr<std::atomic<int>> installedScans = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> shotScans = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> sized = std::make_shared<std::atomic<int>>(0);

    // The lists hold one quiet application of 1000, one download of 200 and one cache of 30, the
    // figures the tests expect back unless they replace a list.
    RunFixture()
    {
        InstalledApp quiet;
        quiet.url = QStringLiteral("/Applications/Old.app");
        quiet.name = QStringLiteral("Old");
        quiet.bundleID = QStringLiteral("com.example.old");
        quiet.lastUsed = QDateTime::currentDateTime().addMonths(-9);
        quiet.size = 1000;
        setApps({quiet});
        model.installed().setApps({quiet}); // a size known from an earlier list carries over
        DLItem dl;
        dl.url = home.path(QStringLiteral("Downloads/a.dmg"));
        dl.size = 200;
        dl.risk = Risk::safe;
        dl.group = DLGroup::installer;
        model.downloads().setScanner([dl](const QList<InstalledApp>&) { return QList<DLItem>{dl}; });
        setCaches({sizedCache(QStringLiteral("/h/Library/Caches/a"), 30)});
        model.screenshots().setScanner([n = shotScans] {
            ++*n;
            return QList<Shot>{};
        });
        model.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
        model.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
        model.backups().setScanner([] { return QList<DeviceBackup>{}; });
        // No application counts as running, so what happens to be open on the test machine can't
        // change the results.
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.review().setRunningSource([] { return RunningApps(); });
        // No list contains 77, so a step that records it must have taken the size from this sizer.
        model.review().setSizer([n = sized](const QString&) {
            ++*n;
            return qint64(77);
        });
    }

    // List and gate are captured by value, so a later call doesn't alter what an earlier scanner
    // returns. The count rises before the wait, which means a held scan is counted too.
    void setApps(const QList<InstalledApp>& apps, std::shared_ptr<Gate> gate = nullptr)
    {
        model.installed().setScanner([apps, gate, n = installedScans] {
            ++*n;
            // Blocks the thread that scans, so the scan has to be off the test's thread: that
            // thread opens the gate later.
            if (gate)
                gate->wait();
            return apps;
        });
    }
    // Same for the caches, the third step (index 2). The scanner ignores the applications it is
    // given, so its result doesn't depend on the first step.
    void setCaches(const QList<CacheItem>& items, std::shared_ptr<Gate> gate = nullptr)
    {
        model.caches().setScanner([items, gate](const QList<InstalledApp>&) {
            if (gate)
                gate->wait();
            return items;
        });
    }

    ReviewStore& review() { return model.review(); }
    QList<State> states() const
    {
        QList<State> out;
        for (const ReviewStep& s : model.review().steps())
            out << s.state;
        return out;
    }
    QList<qint64> found() const
    {
        QList<qint64> out;
        for (const ReviewStep& s : model.review().steps())
            out << s.found;
        return out;
    }
    // value() gives a default step for an index outside the list, so asking before the steps exist
    // doesn't crash.
    bool stepIs(int index, State state) const { return model.review().steps().value(index).state == state; }
    bool finished() { return review().phase() == ReviewStore::Phase::done; }
};

// Expected states after a number of finished steps: states(2, State::running) gives two done, one
// running and six waiting. With all nine done there is no next step, and next is ignored.
QList<State> states(int done, std::optional<State> next = std::nullopt)
{
    QList<State> out;
    for (int i = 0; i < 9; ++i)
        out << (i < done ? State::done : State::waiting);
    if (next && done < 9)
        out[done] = *next;
    return out;
}

} // namespace

// Finishing on the history pane leaves the pane alone and shows the toast, so one run can check
// both.
TEST(ReviewRun, RunsTheNineStepsAndFinishesWithGroups)
{
    RunFixture f;
    f.model.setPane(Pane::history);
    const std::optional<QDateTime> before = f.review().finishedAt();
    f.review().start(f.model);
    EXPECT_EQ(f.review().phase(), ReviewStore::Phase::scanning);
    EXPECT_EQ(f.review().steps().size(), 9);
    EXPECT_EQ(f.review().finishedAt(), before); // the old date stays until this review finishes
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));

    EXPECT_EQ(f.states(), states(9));
    // A step keeps 0 when it finds nothing; only positive amounts are recorded.
    EXPECT_EQ(f.found(), (QList<qint64>{1000, 200, 30, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*f.sized, 0);                   // the quiet application already had its size: nothing measured
    EXPECT_EQ(f.review().groups().size(), 2); // basic (download + cache) and stale
    // The 200 download and the 30 cache; the quiet application's 1000 is found but stays out of
    // the total.
    EXPECT_EQ(f.review().total(), 230);
    EXPECT_TRUE(f.review().finishedAt());
    EXPECT_TRUE(f.model.lastScan());
    EXPECT_EQ(f.model.pane(), Pane::history);
    ASSERT_TRUE(f.model.toast());
    EXPECT_EQ(f.model.toast()->message, L("검토가 끝났어요 · %1$@를 찾았어요", Fmt::size(230)));
}

// On the overview or the review pane the results themselves are shown, so no toast appears;
// elsewhere the pane stays and a toast reports the outcome. Each case gets its own fixture, so
// nothing carries over.
TEST(ReviewRun, WhereTheUserIsDecidesTheLastAction)
{
    struct Case {
        const char* what;
        Pane pane;
        bool empty;
        Pane after;
        std::optional<QString> toast;
    };
    const std::vector<Case> cases = {
        {"on the overview: the review pane opens", Pane::overview, false, Pane::review, std::nullopt},
        {"on the review pane: nothing more", Pane::review, false, Pane::review, std::nullopt},
        {"elsewhere with nothing found: the clean notice", Pane::history, true, Pane::history,
         QStringLiteral("정리할 게 거의 없어요. 깨끗해요!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        if (c.empty) {
            f.setApps({});
            f.setCaches({});
            f.model.downloads().setScanner([](const QList<InstalledApp>&) { return QList<DLItem>{}; });
        }
        f.model.setPane(c.pane);
        f.review().start(f.model);
        ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
        EXPECT_EQ(f.model.pane(), c.after);
        EXPECT_EQ(f.model.toast().has_value(), c.toast.has_value());
        if (c.toast && f.model.toast()) {
            EXPECT_EQ(f.model.toast()->message, *c.toast);
        }
    }
}

// The handlers note each change as it is signalled, and a queued call looks at the model between
// the two parts. If both parts ran in one turn, that call would come too late and read done and
// review instead of scanning and overview.
TEST(ReviewRun, ResultsComeInTwoTurnsGroupsFirstThenPhaseAndPane)
{
    // The window gets a turn between the groups and the results pane, so it redraws in between.
    RunFixture f;
    f.model.setPane(Pane::overview);
    QStringList order;
    QStringList between;
    QObject::connect(&f.review(), &ReviewStore::groupsChanged, [&] {
        if (f.review().groups().isEmpty())
            return;
        order << QStringLiteral("groups");
        // Runs once the event loop has control again, before the second part of the hand-over.
        QMetaObject::invokeMethod(
            &f.model,
            [&] {
                between << (f.review().phase() == ReviewStore::Phase::done ? QStringLiteral("done")
                                                                            : QStringLiteral("scanning"))
                        << Panes::rawValue(f.model.pane()) << QString::number(f.review().groups().size());
            },
            Qt::QueuedConnection);
    });
    QObject::connect(&f.review(), &ReviewStore::finishedAtChanged, [&] { order << QStringLiteral("date"); });
    QObject::connect(&f.review(), &ReviewStore::phaseChanged, [&] {
        if (f.review().phase() == ReviewStore::Phase::done)
            order << QStringLiteral("done");
    });
    QObject::connect(&f.model, &AppModel::paneChanged, [&] { order << Panes::rawValue(f.model.pane()); });
    f.review().start(f.model);
    // The pane changes last, so once it has, the whole order has been recorded.
    ASSERT_TRUE(test::spinUntil([&] { return f.model.pane() == Pane::review; }));
    EXPECT_EQ(order, (QStringList{"groups", "date", "done", "review"}));
    EXPECT_EQ(between, (QStringList{"scanning", "overview", "2"}));
}

// The gate holds the first step, so the second start() certainly meets a review in progress;
// another run would show as a second applications scan.
TEST(ReviewRun, StartingTwiceStartsOneReviewAndStartClosesTheOpenGroup)
{
    RunFixture f;
    f.model.setPane(Pane::review);
    ReviewGroup old;
    old.id = QStringLiteral("old");
    old.items = {ReviewItem{}};
    f.review().setGroups({old});
    f.model.setReviewGroup(QStringLiteral("old"));
    auto gate = std::make_shared<Gate>();
    f.setApps({}, gate);

    f.review().start(f.model);
    EXPECT_TRUE(f.review().groups().isEmpty()); // the previous review's groups go at once
    EXPECT_FALSE(f.model.reviewGroup());
    f.review().start(f.model); // already scanning: nothing
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
    EXPECT_EQ(f.installedScans->load(), 1);
}

// cancel() changes the phase at once but doesn't interrupt the scan in progress. The running step
// still lands as done with its amount, and the run stops before the next one, with no groups, new
// date, pane change or toast.
TEST(ReviewRun, CancelInStepThreeLeavesTheRestWaitingAndFinishesNothing)
{
    RunFixture f;
    f.model.setPane(Pane::overview);
    const QDateTime earlier = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    f.review().setFinishedAt(earlier);
    auto gate = std::make_shared<Gate>();
    f.setCaches({sizedCache(QStringLiteral("/h/Library/Caches/a"), 30)}, gate);

    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::running); }));
    f.review().cancel();
    EXPECT_EQ(f.review().phase(), ReviewStore::Phase::idle);
    EXPECT_EQ(f.states(), states(2, State::running));

    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::done); }));
    // This wait is meant to run out: it gives a fourth step the time to start wrongly.
    EXPECT_FALSE(test::spinUntil([&] { return f.stepIs(3, State::running); }, 300));
    EXPECT_EQ(f.states(), states(3));
    EXPECT_EQ(f.found().mid(0, 3), (QList<qint64>{1000, 200, 30}));
    EXPECT_EQ(f.review().phase(), ReviewStore::Phase::idle);
    EXPECT_TRUE(f.review().groups().isEmpty());
    EXPECT_EQ(f.review().finishedAt(), earlier);
    EXPECT_FALSE(f.model.lastScan());
    EXPECT_FALSE(f.model.toast());
    EXPECT_EQ(f.model.pane(), Pane::overview);
    EXPECT_EQ(f.shotScans->load(), 0);
}

// Both reviews share the caches store, so a late result must not be taken for the new run's. The
// old scan is released while the new review is held in its first step, where a wrongly marked
// third step would show.
TEST(ReviewRun, ACancelledReviewsLateStepNeverMarksTheNewOne)
{
    RunFixture f;
    auto oldCaches = std::make_shared<Gate>();
    f.setCaches({sizedCache(QStringLiteral("/h/Library/Caches/a"), 30)}, oldCaches);
    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::running); }));
    f.review().cancel();

    // The new review waits in its first step while the old caches scan lands.
    auto newApps = std::make_shared<Gate>();
    // Set before start(), so the new review uses these scanners while the old scan stays blocked
    // on its own gate. The amount 40 instead of 30 tells whose cache is recorded.
    f.setApps({}, newApps);
    f.setCaches({sizedCache(QStringLiteral("/h/Library/Caches/b"), 40)});
    f.review().start(f.model);
    EXPECT_EQ(f.states(), states(0, State::running));
    oldCaches->open();
    // Waits until the old scan is really over; checking earlier would prove nothing.
    ASSERT_TRUE(test::spinUntil([&] { return !f.model.caches().isScanning(); }));
    EXPECT_FALSE(test::spinUntil([&] { return !f.stepIs(2, State::waiting); }, 300));
    EXPECT_EQ(f.states(), states(0, State::running));

    newApps->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
    EXPECT_EQ(f.states(), states(9));
    EXPECT_EQ(f.found()[2], 40);
    EXPECT_EQ(f.shotScans->load(), 1); // the cancelled review went no further
}

// The review's own scan is overtaken by a newer one. Its 30 alone must not finish the step, which
// goes on when the newer scan publishes and records 50.
TEST(ReviewRun, AStepReadsItsStoreOnlyOnceTheNewestScanPublished)
{
    RunFixture f;
    auto reviewGate = std::make_shared<Gate>();
    f.setCaches({sizedCache(QStringLiteral("/h/Library/Caches/old"), 30)}, reviewGate);
    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::running); }));

    // The caches pane starts its own scan meanwhile; it is the newest.
    auto paneGate = std::make_shared<Gate>();
    f.setCaches({sizedCache(QStringLiteral("/h/Library/Caches/new"), 50)}, paneGate);
    // Started after the scanner is replaced, so it returns the new list. The task is kept to check
    // at the end that it completed.
    auto pane = f.model.caches().scan({});
    reviewGate->open();
    EXPECT_FALSE(test::spinUntil([&] { return f.stepIs(2, State::done); }, 300));
    paneGate->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
    EXPECT_EQ(f.found()[2], 50);
    EXPECT_TRUE(pane.isReady());
}

// The scanner still returns the cleaned path, as a scan that read the disk earlier would. The
// result is therefore pruned when it lands: 30 + 5 is returned, 5 is recorded.
TEST(ReviewRun, ACleanUpWhileAStepScansIsPrunedAndKeepsTheQuickScanDue)
{
    RunFixture f;
    const QString cleaned = QStringLiteral("/h/Library/Caches/a");
    auto gate = std::make_shared<Gate>();
    f.setCaches({sizedCache(cleaned, 30), sizedCache(QStringLiteral("/h/Library/Caches/b"), 5)}, gate);
    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::running); }));
    f.model.didClean({cleaned});
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));

    EXPECT_EQ(f.found()[2], 5);
    for (const CacheItem& c : f.model.caches().items())
        EXPECT_NE(c.url, cleaned);
    for (const ReviewGroup& g : f.review().groups())
        for (const ReviewItem& i : g.items)
            for (const CleanTarget& t : i.targets)
                EXPECT_NE(t.url, cleaned);
    EXPECT_FALSE(f.model.lastScan());
}

// Neither application has a size, and only the one unused for eight months is measured. The result
// becomes the step's amount and is also written back to the installed list.
TEST(ReviewRun, QuietApplicationsWithoutASizeAreMeasuredInTheFirstStep)
{
    RunFixture f;
    InstalledApp quiet;
    quiet.url = QStringLiteral("/Applications/Unmeasured.app");
    quiet.name = QStringLiteral("Unmeasured");
    quiet.lastUsed = QDateTime::currentDateTime().addMonths(-8);
    InstalledApp recent = quiet;
    recent.url = QStringLiteral("/Applications/Recent.app");
    recent.lastUsed = QDateTime::currentDateTime();
    f.setApps({quiet, recent});
    f.model.installed().setSizer([](const QString&) { return QFuture<qint64>(); }); // never answers
    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
    EXPECT_EQ(*f.sized, 1);
    EXPECT_EQ(f.found()[0], 77);
    EXPECT_EQ(f.model.installed().apps().value(0).size, 77);
}

// The gate keeps the review in its third step, because the sizes exist only while it runs. A
// clean-up empties them entirely, even when the cleaned path lies outside the measured folder.
TEST(ReviewRun, KeepsItsFolderSizesWhileItRunsAndForgetsThemWhenTheDiskChanges)
{
    RunFixture f;
    const QString folder = f.home.dir(QStringLiteral("Library/Caches/a"));
    f.home.file(QStringLiteral("Library/Caches/a/one.bin"), 40000);
    auto gate = std::make_shared<Gate>();
    f.setCaches({sizedCache(folder, 30)}, gate);
    EXPECT_FALSE(f.review().sizes());
    f.review().start(f.model);
    ASSERT_TRUE(test::spinUntil([&] { return f.stepIs(2, State::running); }));
    const std::shared_ptr<ScanSizes> sizes = f.review().sizes();
    ASSERT_TRUE(sizes);
    // Measures the folder through the shared sizes and returns how many are remembered. Calling it
    // again after a reset refills them, so the next zero comes from the next reset.
    const auto measured = [&] {
        FS::size(folder, sizes.get());
        return sizes->count();
    };
    EXPECT_GT(measured(), 0);
    f.model.didClean({QStringLiteral("/h/elsewhere")});
    EXPECT_EQ(sizes->count(), 0);
    EXPECT_GT(measured(), 0);
    f.model.invalidateAll();
    EXPECT_EQ(sizes->count(), 0);
    gate->open();
    ASSERT_TRUE(test::spinUntil([&] { return f.finished(); }));
    EXPECT_FALSE(f.review().sizes());
}
