// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheStore.h"

#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

// Exercises the cache store's list under clean-ups and scans, including scans that overlap or are
// interrupted. Items are built by hand and reach the store through setItems or an injected
// scanner, while an injected probe stands in for the lookup of running applications. Where order
// matters, a Gate holds the scanner until the test opens it, so scans finish in a chosen order.
// The checks compare path lists, signals and flags.
CacheItem cacheItem(const QString& path, Risk risk = Risk::safe, std::optional<QString> id = std::nullopt,
                    QStringList related = {}, CacheKind kind = CacheKind::app)
{
    CacheItem i;
    i.url = path;
    // The last path part becomes the name: "/c/own" gives "own", and "/" gives an empty name.
    i.appName = path.section(QLatin1Char('/'), -1);
    i.kind = kind;
    i.risk = risk;
    i.bundleID = std::move(id);
    i.relatedIDs = std::move(related);
    i.size = 2'000'000;
    return i;
}

// Keeps list order, so each comparison checks the order of items as well as which ones remain.
QStringList cachePaths(const QList<CacheItem>& items)
{
    QStringList p;
    for (const CacheItem& i : items)
        p << i.url;
    return p;
}

// Entries differ only in their identifier, so a match in these tests can come from nothing else.
RunningApps running(const QStringList& ids)
{
    QList<RunningApps::App> apps;
    for (const QString& id : ids)
        apps.append({1, QStringLiteral("/Applications/X.app"), id});
    return RunningApps::fromList(apps);
}

} // namespace

TEST(CacheStore, RemoveDropsItemsAtOrBelowACleanedPath)
{
    // Both spell the same visible name, but one uses U+00E9 and the other e plus U+0301. Plain
    // string equality tells them apart.
    const QString precomposed = QStringLiteral("/Users/u/Library/Caches/Caf\u00E9");
    const QString decomposed = QStringLiteral("/Users/u/Library/Caches/Cafe\u0301");
    struct Case {
        const char* what;
        QSet<QString> cleaned;
        QStringList left;
    };
    // The root stands last, so mid(0, 4) is everything but the root and mid(0, 3) also leaves out
    // the accented folder.
    const QStringList all{"/Users/u/Library/Caches/com.example.app", "/Users/u/Library/Caches/com.example.app/sub",
                          "/Users/u/Library/Logs/Example", precomposed, "/"};
    // An item goes when it equals a cleaned path or lies below it. Cleaning "/" therefore drops
    // only the "/" item, and "com.example" does not take "com.example.app", where the next
    // character is a dot and not a slash.
    const Case cases[] = {
        {"a folder above", {"/Users/u/Library/Caches"}, {"/Users/u/Library/Logs/Example", "/"}},
        {"the root is no ancestor", {"/"}, {all.mid(0, 4)}},
        {"nothing cleaned", {}, all},
        {"a shared prefix is no ancestor", {"/Users/u/Library/Caches/com.example"}, all},
        {"decomposed names match composed ones", {decomposed}, {all.mid(0, 3) << "/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheStore store;
        QList<CacheItem> items;
        for (const QString& p : all)
            items << cacheItem(p);
        store.setItems(items);
        store.setScanned(true);
        // The spy is attached after setItems, so it counts only what remove emits.
        QSignalSpy changed(&store, &CacheStore::itemsChanged);
        store.remove(c.cleaned);
        EXPECT_EQ(cachePaths(store.items()), c.left);
        // One signal covers the whole removal: the first case drops three items and still expects
        // a count of 1. A call that drops nothing stays silent.
        EXPECT_EQ(changed.count(), c.left == all ? 0 : 1);
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}

TEST(CacheStore, ScanMarksRunningApplicationsAndPreselectsSafeOnes)
{
    test::TestHome home;
    CacheStore store;
    const QList<CacheItem> found{
        cacheItem("/c/plain"),                                                                 // no identifiers at all
        cacheItem("/c/own", Risk::safe, "com.example.Editor"),                                 // its own app runs
        cacheItem("/c/related", Risk::safe, std::nullopt, {"com.other.a", "com.acme.player"}), // a candidate runs
        cacheItem("/c/check", Risk::check, "org.idle"), // nothing runs, but check
        cacheItem("/c/danger", Risk::danger, std::nullopt, {}, CacheKind::mail),
        cacheItem("/c/idle", Risk::safe, "org.idle", {}, CacheKind::log),
    };
    store.setScanner([found](const QList<InstalledApp>&) { return found; });
    // The upper-case identifier must still match "com.example.Editor", so the comparison ignores
    // case.
    store.setRunningProbe([] { return running({"COM.EXAMPLE.EDITOR", "com.acme.player"}); });

    QStringList log;
    QObject::connect(&store, &CacheStore::isScanningChanged, &store,
                     [&](bool on) { log << (on ? "scanning" : "idle"); });
    QObject::connect(&store, &CacheStore::itemsChanged, &store, [&] { log << "items"; });
    QObject::connect(&store, &CacheStore::scannedChanged, &store, [&](bool) { log << "scanned"; });
    QCoro::waitFor(store.scan({}));
    // The list is published before the scanned flag, and idle comes last, so a listener waiting
    // for idle finds both in place.
    EXPECT_EQ(log, (QStringList{"scanning", "items", "scanned", "idle"}));

    struct Mark {
        bool running;
        bool selected;
    };
    // In the order of the found list. The second item matches by its own identifier and the third
    // through a related one; running keeps both unticked although they are safe. Check and danger
    // are left unticked even when nothing runs.
    const Mark marks[] = {{false, true}, {true, false}, {true, false}, {false, false}, {false, false}, {false, true}};
    ASSERT_EQ(store.items().size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(store.items()[i].url.toStdString());
        EXPECT_EQ(store.items()[i].running, marks[i].running);
        EXPECT_EQ(store.items()[i].selected, marks[i].selected);
    }

    // Cleanable looks at grade and running only: an unticked safe item still counts.
    store.setSelected(QStringLiteral("/c/idle"), false);
    EXPECT_EQ(cachePaths(store.cleanable()), (QStringList{"/c/plain", "/c/idle"}));
    EXPECT_EQ(cachePaths(store.items(CacheKind::log)), QStringList{"/c/idle"});
    EXPECT_TRUE(store.items(CacheKind::sandbox).isEmpty());
}

// The later scan's list is the one that stays, whichever finishes first, and the flags follow the
// latest scan.
// Whoever awaits a superseded scan resumes with the newest result published, never in between.
TEST(CacheStore, ASupersededScanReturnsWithTheNewestResult)
{
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older first" : "newer first");
        test::TestHome home;
        CacheStore store;
        store.setRunningProbe([] { return RunningApps(); });
        // The gates are shared with the scanner lambdas, which keep them alive for as long as a
        // scan still holds its copy.
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        auto olderRead = std::make_shared<std::atomic_bool>(false);
        // This blocks until the test opens the gate, so the scanner has to run off the test's
        // thread; otherwise the test could never reach open().
        store.setScanner([older, olderRead](const QList<InstalledApp>&) {
            older->wait();
            *olderRead = true;
            return QList<CacheItem>{cacheItem("/old")};
        });
        auto first = store.scan({});
        // Replacing the scanner must not touch the scan already started: the first one still waits
        // on the older gate and sets olderRead.
        store.setScanner([newer](const QList<InstalledApp>&) {
            newer->wait();
            return QList<CacheItem>{cacheItem("/new")};
        });
        auto second = store.scan({});

        if (olderFinishesFirst) {
            older->open();
            // Waits until the older scanner has passed its gate, so the next check does not
            // succeed merely because that scan was still blocked.
            ASSERT_TRUE(test::spinUntil([&] { return olderRead->load(); }));
            // The older result is back, but its caller must not resume before the newer publishes.
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
            EXPECT_TRUE(store.items().isEmpty());
            EXPECT_TRUE(store.isScanning());
            newer->open();
        } else {
            newer->open();
            QCoro::waitFor(std::move(second));
            EXPECT_EQ(cachePaths(store.items()), QStringList{"/new"});
            // Opened only after the newer list is published, so the checks below show that a late
            // result cannot replace it.
            older->open();
        }
        QCoro::waitFor(std::move(first));
        EXPECT_EQ(cachePaths(store.items()), QStringList{"/new"});
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
        // In the other order the second task was already moved from and awaited above, so it may
        // be awaited only here.
        if (olderFinishesFirst)
            QCoro::waitFor(std::move(second));
        EXPECT_EQ(cachePaths(store.items()), QStringList{"/new"});
    }
}

// A clean-up that lands while the scan reads the disk: the scan's late list must not bring back
// what it moved.
TEST(CacheStore, PathsCleanedDuringAScanStayOut)
{
    test::TestHome home;
    CacheStore store;
    store.setRunningProbe([] { return RunningApps(); });
    auto gate = std::make_shared<Gate>();
    store.setScanner([gate](const QList<InstalledApp>&) {
        gate->wait();
        return QList<CacheItem>{cacheItem("/h/Caches/gone/x"), cacheItem("/h/Caches/kept")};
    });
    auto scan = store.scan({});
    ASSERT_TRUE(store.isScanning());
    // The list is still empty, so there is nothing to drop yet. The store has to remember the path
    // and apply it to the late result, where "/h/Caches/gone/x" lies below it.
    store.remove({QStringLiteral("/h/Caches/gone")});
    gate->open();
    QCoro::waitFor(std::move(scan));
    EXPECT_EQ(cachePaths(store.items()), QStringList{"/h/Caches/kept"});

    // Once published, later scans start afresh.
    store.setScanner([](const QList<InstalledApp>&) { return QList<CacheItem>{cacheItem("/h/Caches/gone/x")}; });
    QCoro::waitFor(store.scan({}));
    // The same path is accepted now, which shows that the remembered clean-up ended with the scan
    // it interrupted.
    EXPECT_EQ(cachePaths(store.items()), QStringList{"/h/Caches/gone/x"});
}
