// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QMutex>
#include <QSemaphore>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

// What the scanners saw, written from the background pool.
struct ScanJournal {
    QMutex lock;
    QStringList entries;

    void add(const QString& entry)
    {
        QMutexLocker locker(&lock);
        entries << entry;
    }
    QStringList read()
    {
        QMutexLocker locker(&lock);
        return entries;
    }
};

QString appNames(const QList<InstalledApp>& apps)
{
    QStringList n;
    for (const InstalledApp& a : apps)
        n << a.name;
    return n.join(QLatin1Char(','));
}

// Installed apps report the list they are given; the four scans journal the list they received.
void journalScanners(AppModel& m, std::shared_ptr<ScanJournal> journal, QList<InstalledApp> apps)
{
    m.installed().setScanner([journal, apps] {
        journal->add(QStringLiteral("installed"));
        return apps;
    });
    m.caches().setScanner([journal](const QList<InstalledApp>& a) {
        journal->add(QStringLiteral("caches:") + appNames(a));
        return QList<CacheItem>{};
    });
    m.downloads().setScanner([journal](const QList<InstalledApp>& a) {
        journal->add(QStringLiteral("downloads:") + appNames(a));
        return QList<DLItem>{};
    });
    m.screenshots().setScanner([journal] {
        journal->add(QStringLiteral("screenshots"));
        return QList<Shot>{};
    });
    m.fcp().setScanner([journal](const QStringList&) {
        journal->add(QStringLiteral("fcp"));
        return QList<FCPLibrary>{};
    });
}

InstalledApp quickApp(const QString& name)
{
    InstalledApp a;
    a.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    a.name = name;
    return a;
}

} // namespace

TEST(AppModelQuickScan, InstalledAppsFirstThenTheFourWithTheirList)
{
    struct Case {
        const char* what;
        QList<InstalledApp> apps;
        QString listed;
    };
    const std::vector<Case> cases = {
        {"two applications", {quickApp("Alpha"), quickApp("Beta")}, QStringLiteral("Alpha,Beta")},
        {"no applications found still scans caches and Downloads", {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        AppModel model;
        auto journal = std::make_shared<ScanJournal>();
        journalScanners(model, journal, c.apps);

        QCoro::waitFor(model.smartScan());

        const QStringList seen = journal->read();
        ASSERT_EQ(seen.size(), 5);
        EXPECT_EQ(seen.first(), QStringLiteral("installed"));
        EXPECT_TRUE(seen.contains(QStringLiteral("caches:") + c.listed));
        EXPECT_TRUE(seen.contains(QStringLiteral("downloads:") + c.listed));
        EXPECT_TRUE(seen.contains(QStringLiteral("screenshots")));
        EXPECT_TRUE(seen.contains(QStringLiteral("fcp")));
        for (CategoryStore* s : std::initializer_list<CategoryStore*>{
                 &model.installed(), &model.caches(), &model.downloads(), &model.screenshots(), &model.fcp()})
            EXPECT_TRUE(s->scanned());
        EXPECT_TRUE(model.lastScan());
        EXPECT_FALSE(model.isSmartScanning());
    }
}

TEST(AppModelQuickScan, RunsOnlyWhenDueAndNotTwiceAtOnce)
{
    test::TestHome home;
    AppModel model;
    auto journal = std::make_shared<ScanJournal>();
    journalScanners(model, journal, {});
    auto installedRuns = [&] { return journal->read().count(QStringLiteral("installed")); };

    QCoro::waitFor(model.smartScanIfNeeded());
    EXPECT_EQ(installedRuns(), 1);
    QCoro::waitFor(model.smartScanIfNeeded()); // done and nothing cleaned since: not due
    EXPECT_EQ(installedRuns(), 1);

    model.didClean({QStringLiteral("/anything")});
    auto gate = std::make_shared<Gate>(); // keeps the first quick scan running
    model.installed().setScanner([journal, gate] {
        journal->add(QStringLiteral("installed"));
        gate->wait();
        return QList<InstalledApp>{};
    });
    auto first = model.smartScanIfNeeded();
    EXPECT_TRUE(model.isSmartScanning());
    auto second = model.smartScanIfNeeded(); // one is running
    gate->open();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    EXPECT_EQ(installedRuns(), 2);

    model.invalidateAll();
    QCoro::waitFor(model.smartScanIfNeeded());
    EXPECT_EQ(installedRuns(), 3);
}

// A clean-up that lands while the scans read the disk: their late results must not list what it
// moved, and the quick scan stays due.
TEST(AppModelQuickScan, ACleanUpDuringTheScanIsNotUndoneByItsLateResults)
{
    test::TestHome home;
    AppModel model;
    const QString cleaned = QStringLiteral("/data/Caches/com.example");
    const QString kept = QStringLiteral("/data/Caches/org.other");
    auto gate = std::make_shared<Gate>();
    model.caches().setScanner([gate, cleaned, kept](const QList<InstalledApp>&) {
        gate->wait();
        CacheItem a;
        a.url = cleaned + QStringLiteral("/Cache.db");
        CacheItem b;
        b.url = kept;
        return QList<CacheItem>{a, b};
    });
    model.downloads().setScanner([gate, cleaned](const QList<InstalledApp>&) {
        gate->wait();
        DLItem d;
        d.url = cleaned;
        return QList<DLItem>{d};
    });
    model.fcp().setScanner([gate](const QStringList&) {
        gate->wait();
        FCPLibrary lib;
        lib.url = QStringLiteral("/data/Movies/My.fcpbundle");
        lib.sizes[FCPKind::render] = 1000;
        return QList<FCPLibrary>{lib};
    });

    auto scan = model.smartScan();
    ASSERT_TRUE(test::spinUntil([&] { return model.caches().isScanning() && model.fcp().isScanning(); }));
    model.didClean({cleaned});
    gate->open();
    QCoro::waitFor(std::move(scan));

    ASSERT_EQ(model.caches().items().size(), 1);
    EXPECT_EQ(model.caches().items().first().url, kept);
    EXPECT_TRUE(model.downloads().items().isEmpty());
    EXPECT_TRUE(model.caches().scanned());
    // Final Cut cannot drop by path: its stale measurement is not taken as a scan.
    EXPECT_FALSE(model.fcp().scanned());
    EXPECT_FALSE(model.lastScan());
    EXPECT_FALSE(model.isSmartScanning());

    // Still due, so the next visit to the overview scans again.
    model.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
    model.caches().setScanner([](const QList<InstalledApp>&) { return QList<CacheItem>{}; });
    model.downloads().setScanner([](const QList<InstalledApp>&) { return QList<DLItem>{}; });
    QCoro::waitFor(model.smartScanIfNeeded());
    EXPECT_TRUE(model.lastScan());
    EXPECT_TRUE(model.fcp().scanned());
}

TEST(AppModelQuickScan, AnInvalidationDuringTheScanLeavesTheStoresToScanAgain)
{
    test::TestHome home;
    AppModel model;
    auto gate = std::make_shared<Gate>();
    model.screenshots().setScanner([gate] {
        gate->wait();
        return QList<Shot>{};
    });

    auto scan = model.smartScan();
    ASSERT_TRUE(test::spinUntil([&] { return model.screenshots().isScanning(); }));
    model.invalidateAll();
    gate->open();
    QCoro::waitFor(std::move(scan));

    EXPECT_FALSE(model.screenshots().scanned());
    EXPECT_FALSE(model.caches().scanned());
    EXPECT_FALSE(model.lastScan());
}

TEST(AppModelQuickScan, InstalledAppsScanJoinsOneThatIsRunning)
{
    test::TestHome home;
    AppModel model;
    auto journal = std::make_shared<ScanJournal>();
    auto gate = std::make_shared<Gate>();
    model.installed().setScanner([journal, gate] {
        journal->add(QStringLiteral("installed"));
        gate->wait();
        return QList<InstalledApp>{quickApp("Alpha")};
    });
    auto first = model.installed().scan();
    auto second = model.installed().scan();
    gate->open();
    QCoro::waitFor(std::move(second));
    EXPECT_EQ(model.installed().apps().size(), 1); // the joiner returns with the list published
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(journal->read().size(), 1);
}

// The caches pane starts its own scan while the quick scan's is out: the quick scan ends only once
// the newer list is in the store, so the overview never reads a store that is still scanning.
TEST(AppModelQuickScan, EndsWithTheNewestResultOfAStoreScannedMeanwhile)
{
    test::TestHome home;
    AppModel model;
    auto quickGate = std::make_shared<Gate>();
    auto paneGate = std::make_shared<Gate>();
    auto calls = std::make_shared<std::atomic_int>(0);
    auto quickRead = std::make_shared<std::atomic_bool>(false);
    model.caches().setRunningProbe([] { return RunningApps(); });
    model.caches().setScanner([=](const QList<InstalledApp>&) {
        CacheItem item;
        if (calls->fetch_add(1) == 0) {
            quickGate->wait();
            *quickRead = true;
            item.url = QStringLiteral("/h/Library/Caches/from-quick-scan");
        } else {
            paneGate->wait();
            item.url = QStringLiteral("/h/Library/Caches/from-pane");
        }
        return QList<CacheItem>{item};
    });

    auto quick = model.smartScan();
    ASSERT_TRUE(test::spinUntil([&] { return calls->load() == 1; }));
    auto pane = model.caches().scan({});
    ASSERT_TRUE(test::spinUntil([&] { return calls->load() == 2; }));
    quickGate->open();
    ASSERT_TRUE(test::spinUntil([&] { return quickRead->load(); }));
    EXPECT_FALSE(test::spinUntil([&] { return quick.isReady(); }, 300));
    EXPECT_TRUE(model.isSmartScanning());

    paneGate->open();
    QCoro::waitFor(std::move(quick));
    ASSERT_EQ(model.caches().items().size(), 1);
    EXPECT_EQ(model.caches().items().first().url, QStringLiteral("/h/Library/Caches/from-pane"));
    EXPECT_FALSE(model.caches().isScanning());
    EXPECT_TRUE(model.lastScan());
    QCoro::waitFor(std::move(pane));
}
