// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/AppSort.h"
#include "platform/RunningApps.h"

#include "AppsFixture.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;
using test::appRecord;

namespace {
// A, B and C are siblings, while D lies one folder deeper. Removing "/Applications/Tools" can
// therefore take D along without naming it.
const QString A = QStringLiteral("/Applications/A.app");
const QString B = QStringLiteral("/Applications/B.app");
const QString C = QStringLiteral("/Applications/C.app");
const QString D = QStringLiteral("/Applications/Tools/D.app");

// An unknown size is written "?", so "B=?" (not measured) and "B=0" (measured as empty) stay apart
// in the comparisons.
QStringList sizes(const QList<InstalledApp>& apps)
{
    QStringList out;
    for (const InstalledApp& a : apps)
        out << a.name + QLatin1Char('=') + (a.size ? QString::number(*a.size) : QStringLiteral("?"));
    return out;
}

// A store whose list and measurements the test decides.
struct ListingFixture {
    InstalledAppsStore store;
    test::Measurer measurer;
    QList<InstalledApp> listing;
    int scans = 0;

    // Both callbacks point into this object, so it must not be copied or moved once it is built.
    ListingFixture()
    {
        store.setScanner([this] {
            ++scans;
            return listing;
        });
        store.setSizer(measurer.sizer());
    }
    void scan(QList<InstalledApp> apps)
    {
        listing = std::move(apps);
        // Returns when the list is published, not when the sizes are known: the first measurement
        // has then been asked for and waits for answer().
        QCoro::waitFor(store.scan());
    }
    // Answers one measurement and lets the store take it in (the answer arrives as posted events).
    void answer(qsizetype index, qint64 bytes)
    {
        measurer.answer(index, bytes);
        // Taking in a size and asking for the next may need more than one pass through the event
        // queue, hence several rounds.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};
} // namespace

// The list comes first, without sizes; sizes then arrive one at a time, in discovery order.
TEST(InstalledAppsStore, PublishesTheListThenMeasuresOneByOne)
{
    ListingFixture f;
    QSignalSpy changes(&f.store, &InstalledAppsStore::appsChanged);
    f.scan({appRecord(A), appRecord(B)});
    EXPECT_TRUE(f.store.scanned());
    EXPECT_FALSE(f.store.isScanning());
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"A=?", "B=?"}));
    // B is not asked for yet. Its turn comes only after A has been answered, so at most one
    // measurement is out.
    EXPECT_EQ(f.measurer.asked, QStringList{A});
    EXPECT_EQ(changes.size(), 1);

    f.answer(0, 100);
    EXPECT_EQ(f.measurer.asked, (QStringList{A, B}));
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"A=100", "B=?"}));
    EXPECT_EQ(changes.size(), 2); // one notice per measured application
    // Zero is a size like any other: B becomes "B=0" and does not go back to unknown.
    f.answer(1, 0);
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"A=100", "B=0"}));
    EXPECT_FALSE(f.store.isScanning()); // measuring never counts as scanning
}

// A rescan while a size is out: sizes measured so far stay, the old measurement is dropped and only
// what was never measured is measured again.
TEST(InstalledAppsStore, RescanKeepsKnownSizesAndDropsTheOldMeasurement)
{
    ListingFixture f;
    f.scan({appRecord(A), appRecord(B), appRecord(C)});
    // Leaves A known with 100, B asked for under index 1 without an answer, and C never asked for.
    f.answer(0, 100);
    ASSERT_EQ(f.measurer.asked.size(), 2); // B is out

    // The new list changes the order, drops C and adds D, so sizes have to be carried over by path
    // and not by position.
    f.scan({appRecord(B), appRecord(A), appRecord(D)});
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"B=?", "A=100", "D=?"}));
    // B is asked for a second time, now under index 2, while the promise at index 1 is still open.
    // Two answers for the same path can therefore arrive.
    EXPECT_EQ(f.measurer.asked, (QStringList{A, B, B}));
    f.answer(1, 999); // the old task's B: dropped
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"B=?", "A=100", "D=?"}));
    // The answer the new scan is waiting for. A already has its size, so the fourth request, index
    // 3, goes to D.
    f.answer(2, 200);
    ASSERT_EQ(f.measurer.asked.size(), 4);
    EXPECT_EQ(f.measurer.asked.last(), D); // A was known: not measured again
    f.answer(3, 50);
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"B=200", "A=100", "D=50"}));
}

TEST(InstalledAppsStore, AnApplicationRemovedWhileMeasuredStaysRemoved)
{
    ListingFixture f;
    f.scan({appRecord(A), appRecord(B)});
    // The measurement of A is still out at this point.
    f.store.remove({A});
    // The late answer finds no record to fill and must not bring A back, yet it still has to move
    // the queue on to B.
    f.answer(0, 100);
    EXPECT_EQ(f.measurer.asked, (QStringList{A, B}));
    EXPECT_EQ(sizes(f.store.apps()), QStringList{"B=?"});
}

// A measurement given up (its future cancelled) leaves that size unknown and goes on with the next.
TEST(InstalledAppsStore, AMeasurementGivenUpLeavesTheSizeUnknown)
{
    ListingFixture f;
    f.scan({appRecord(A), appRecord(B)});
    f.measurer.pending[0]->future().cancel();
    // finish() is still needed after the cancel for the future to end. It then holds no result, so
    // the store must not try to read one.
    f.measurer.pending[0]->finish();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(f.measurer.asked, (QStringList{A, B}));
    f.answer(1, 7);
    EXPECT_EQ(sizes(f.store.apps()), (QStringList{"A=?", "B=7"}));
}

// Paths cleaned while the listing ran were read before they moved: the published list leaves them out.
TEST(InstalledAppsStore, PathsCleanedDuringAScanStayOut)
{
    InstalledAppsStore store;
    // Starts at zero, so the scanner stops at acquire() until the test releases it. This needs a
    // scanner on another thread: on this one, release() would never be reached.
    QSemaphore gate;
    store.setScanner([&] {
        gate.acquire();
        return QList<InstalledApp>{appRecord(A), appRecord(D)};
    });
    store.setSizer([](const QString&) { return QtFuture::makeReadyFuture(qint64(1)); });
    auto scan = store.scan();
    // The store has no records yet, so there is nothing to remove now. It has to remember the path
    // and apply it to the list that arrives later, where the folder covers D.
    store.remove({QStringLiteral("/Applications/Tools")});
    gate.release();
    // The task is moved because it cannot be copied.
    QCoro::waitFor(std::move(scan));
    ASSERT_EQ(store.apps().size(), 1);
    EXPECT_EQ(store.apps()[0].url, A);
}

TEST(InstalledAppsStore, ScanIfNeededScansOnlyWhenNotScanned)
{
    ListingFixture f;
    QCoro::waitFor(f.store.scanIfNeeded());
    EXPECT_EQ(f.scans, 1);
    // The first scan left the store marked as scanned, so this call ends without running the
    // scanner and the count stays at 1.
    QCoro::waitFor(f.store.scanIfNeeded());
    EXPECT_EQ(f.scans, 1);
    f.store.setScanned(false); // what a restore does
    QCoro::waitFor(f.store.scanIfNeeded());
    EXPECT_EQ(f.scans, 2);
}

TEST(InstalledAppsStore, ApplyAndRemoveByPath)
{
    InstalledAppsStore store;
    store.setApps({appRecord(A), appRecord(B), appRecord(D)});
    QSignalSpy changes(&store, &InstalledAppsStore::appsChanged);

    // A path that is not in the list is ignored, and one call gives one notice however many sizes
    // it carries.
    store.apply({{A, 10}, {QStringLiteral("/Applications/Nobody.app"), 5}});
    EXPECT_EQ(sizes(store.apps()), (QStringList{"A=10", "B=?", "D=?"}));
    EXPECT_EQ(changes.size(), 1);
    store.apply({{A, 10}});
    EXPECT_EQ(changes.size(), 1); // the same size again

    // Every path lies below "/", yet nothing is removed: the root is not taken as a folder to
    // clear. No notice is sent either, as the count further down shows.
    store.remove({QStringLiteral("/")});
    EXPECT_EQ(store.apps().size(), 3);
    // A folder takes everything beneath it, here D, while B is matched by its own path. Both go in
    // one notice, which brings the count from 1 to 2.
    store.remove({QStringLiteral("/Applications/Tools"), B});
    EXPECT_EQ(sizes(store.apps()), QStringList{"A=10"});
    EXPECT_EQ(changes.size(), 2);
    store.remove({QStringLiteral("/Applications")});
    EXPECT_TRUE(store.apps().isEmpty());
}

TEST(InstalledAppsStore, EqualityByPathAndSize)
{
    InstalledApp measured = appRecord(A, {}, 10);
    InstalledApp unmeasured = appRecord(A);
    InstalledApp renamed = appRecord(A);
    renamed.name = QStringLiteral("Other");
    EXPECT_NE(measured, unmeasured);
    // The size is left out of the hash. Unequal records may share a hash; the rule is only that
    // equal ones must.
    EXPECT_EQ(qHash(measured), qHash(unmeasured));
    EXPECT_EQ(unmeasured, renamed);
    EXPECT_NE(appRecord(A, {}, 0), unmeasured); // zero is a measurement

    InstalledAppsStore store;
    store.setApps({unmeasured});
    QSignalSpy changes(&store, &InstalledAppsStore::appsChanged);
    // The list compares equal, since names do not count, so no notice goes out. The new records
    // are taken over nevertheless, and listeners do not hear of the new name.
    store.setApps({renamed});
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(store.apps()[0].name, QStringLiteral("Other")); // stored all the same
}

TEST(InstalledAppsStore, QuietMeansSixCalendarMonthsAndNotRunning)
{
    // A fixed moment, so the result does not depend on the day of the run. Six calendar months
    // before it is 15 January 2026, 10:00.
    const QDateTime now(QDate(2026, 7, 15), QTime(10, 0));
    const auto used = [](const QDateTime& when) {
        InstalledApp a = appRecord(QStringLiteral("/Applications/X.app"), QStringLiteral("com.example.x"));
        a.lastUsed = when;
        return a;
    };
    const RunningApps none;
    const RunningApps running =
        RunningApps::fromList({{42, QStringLiteral("/Applications/X.app"), QStringLiteral("com.example.x")}});
    // The limit itself counts as quiet: a last use at 10:00 on 15 January does, one at 10:01 does
    // not. An application without a last use is never quiet, nor is one dated in the future. The
    // `running` field is a reference, so both objects above must outlive the table.
    const struct {
        const char* what;
        InstalledApp app;
        const RunningApps& running;
        bool quiet;
    } cases[] = {
        {"exactly six months", used(QDateTime(QDate(2026, 1, 15), QTime(10, 0))), none, true},
        {"one minute short", used(QDateTime(QDate(2026, 1, 15), QTime(10, 1))), none, false},
        {"five months and thirty days", used(QDateTime(QDate(2026, 1, 16), QTime(10, 0))), none, false},
        {"eight months", used(now.addMonths(-8)), none, true},
        {"never used", appRecord(QStringLiteral("/Applications/X.app")), none, false},
        {"in the future", used(now.addMonths(7)), none, false},
        {"quiet by date but running", used(now.addMonths(-8)), running, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledAppsStore::isQuiet(c.app, c.running, now), c.quiet) << c.what;

    InstalledAppsStore store;
    InstalledApp old = used(now.addMonths(-9));
    // used() gives every record the same path. This one needs its own to be told from the third
    // record in the list, as equality goes by path and size.
    old.url = A;
    // Only the second is quiet: B has no last use and the third was used a month ago.
    store.setApps({appRecord(B), old, used(now.addMonths(-1))});
    EXPECT_EQ(store.quietApps(none, now), QList<InstalledApp>{old});
    EXPECT_EQ(store.staleApps(none, now), store.quietApps(none, now));
}

TEST(InstalledAppsStore, SortsAreStable)
{
    const auto app = [](const char* name, std::optional<qint64> size, std::optional<int> daysAgo) {
        InstalledApp a = appRecord(QStringLiteral("/Applications/%1.app").arg(QString::fromUtf8(name)), {}, size);
        // Counting from one fixed moment gives "Alpha 10" and "éclair" exactly the same last use,
        // which makes the tie the stability check needs.
        if (daysAgo)
            a.lastUsed = QDateTime(QDate(2026, 7, 1), QTime(12, 0)).addDays(-*daysAgo);
        return a;
    };
    // The input order matters, because it decides every tie below. zeta has a size of zero, while
    // "Alpha 10" and Beta have none at all.
    const QList<InstalledApp> apps{app("zeta", 0, std::nullopt), app("Alpha 10", std::nullopt, 3),
                                   app("alpha 9", 500, 30), app("Beta", std::nullopt, std::nullopt),
                                   app("éclair", 500, 3)};
    const auto order = [&](AppSort sort) {
        QStringList out;
        // The locale is fixed because the order of names depends on it, and the machine's own
        // could differ.
        for (const InstalledApp& a : AppSorts::sorted(apps, sort, QLocale(QLocale::English)))
            out << a.name;
        return out;
    };
    // Largest first. The two with 500 keep their input order; zeta with 0 comes before the unknown
    // sizes, which go last, again in input order.
    EXPECT_EQ(order(AppSort::size), (QStringList{"alpha 9", "éclair", "zeta", "Alpha 10", "Beta"}));
    // Longest unused first: 30 days, then the two with 3 days in input order, then those without a
    // date, zeta before Beta as given.
    EXPECT_EQ(order(AppSort::lastUsed), (QStringList{"alpha 9", "Alpha 10", "éclair", "zeta", "Beta"}));
    // Case is ignored, digits compare as numbers, so 9 comes before 10, and "é" sorts as a form of
    // e, between Beta and zeta.
    EXPECT_EQ(order(AppSort::name), (QStringList{"alpha 9", "Alpha 10", "Beta", "éclair", "zeta"}));
    // Each sort must survive being turned into its raw value and back; a raw value that names no
    // sort gives nullopt, not a default.
    for (AppSort sort : AppSorts::all)
        EXPECT_EQ(AppSorts::fromRaw(AppSorts::raw(sort)), sort);
    EXPECT_EQ(AppSorts::fromRaw(QStringLiteral("date")), std::nullopt);
}
