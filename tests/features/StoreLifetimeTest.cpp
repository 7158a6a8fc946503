// SPDX-License-Identifier: GPL-3.0-or-later
// A store, or the model that owns the stores, destroyed while its scan waits for the pool: when the
// work lands, the scan must not touch it. The memory it held is spoiled (Scrappable), so a scan
// that does crashes here rather than reading what happened to be left there.
#include "core/Background.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/trash/TrashStore.h"

#include "support/Gate.h"
#include "support/Scrappable.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroFuture>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;
using test::Gate;
using test::Scrappable;

namespace {

InstalledApp someApp()
{
    InstalledApp app;
    app.url = QStringLiteral("/Applications/Some.app");
    app.name = QStringLiteral("Some");
    app.bundleID = QStringLiteral("com.example.some");
    return app;
}

// Once the scan waits on the held work, `destroy` takes its object away; then the work finishes and
// its answer reaches the main thread, where the scan resumes.
template <typename Destroy> void destroyWhileHeld(Gate& gate, const std::atomic<bool>& entered, Destroy destroy)
{
    ASSERT_TRUE(test::spinUntil([&] { return entered.load(); })) << "the scan reached the held work";
    destroy();
    gate.open();
    Background::workPool()->waitForDone();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Builds the store with a held scanner, starts its scan, destroys the store, lets the work land.
template <typename Store>
void scrapWhileScanning(std::function<void(Store&, std::function<void()> hold)> arm,
                        std::function<QCoro::Task<>(Store&)> start)
{
    test::TestHome home;
    Gate gate;
    std::atomic<bool> entered{false};
    Scrappable<Store> store;
    arm(*store, [&] {
        entered = true;
        gate.wait();
    });
    start(*store);
    destroyWhileHeld(gate, entered, [&] { store.scrap(); });
}

} // namespace

struct StoreCase {
    const char* name;
    std::function<void()> run;
};

const StoreCase kStores[] = {
    {"Caches",
     [] {
         scrapWhileScanning<CacheStore>(
             [](CacheStore& s, auto hold) {
                 s.setScanner([hold](const QList<InstalledApp>&) {
                     hold();
                     return QList<CacheItem>{};
                 });
                 s.setRunningProbe([] { return RunningApps(); });
             },
             [](CacheStore& s) { return s.scan({someApp()}); });
     }},
    {"Downloads",
     [] {
         scrapWhileScanning<DownloadsStore>(
             [](DownloadsStore& s, auto hold) {
                 s.setScanner([hold](const QList<InstalledApp>&) {
                     hold();
                     return QList<DLItem>{};
                 });
             },
             [](DownloadsStore& s) { return s.scan({}); });
     }},
    {"LargeFiles",
     [] {
         scrapWhileScanning<LargeFilesStore>(
             [](LargeFilesStore& s, auto hold) {
                 s.setScanner([hold](qint64, const QList<InstalledApp>&) {
                     hold();
                     return QList<LargeFile>{};
                 });
             },
             [](LargeFilesStore& s) { return s.scan({}); });
     }},
    {"Backups",
     [] {
         scrapWhileScanning<BackupStore>(
             [](BackupStore& s, auto hold) {
                 s.setScanner([hold] {
                     hold();
                     return QList<DeviceBackup>{};
                 });
             },
             [](BackupStore& s) { return s.scan(); });
     }},
    {"Addons",
     [] {
         scrapWhileScanning<AddonStore>(
             [](AddonStore& s, auto hold) {
                 s.setScanner([hold](const QList<InstalledApp>&) {
                     hold();
                     return AddonScan::Found{};
                 });
             },
             [](AddonStore& s) { return s.scan({}); });
     }},
    {"Screenshots",
     [] {
         scrapWhileScanning<ScreenshotsStore>(
             [](ScreenshotsStore& s, auto hold) {
                 s.setScanner([hold] {
                     hold();
                     return QList<Shot>{};
                 });
             },
             [](ScreenshotsStore& s) { return s.scan(); });
     }},
    {"Extras",
     [] {
         scrapWhileScanning<ExtraStore>(
             [](ExtraStore& s, auto hold) {
                 s.setScanner([hold] {
                     hold();
                     return ExtraStore::Findings{};
                 });
             },
             [](ExtraStore& s) { return s.scan(); });
     }},
    {"Orphans",
     [] {
         scrapWhileScanning<OrphanStore>(
             [](OrphanStore& s, auto hold) {
                 s.setScanner([hold](const QSet<QString>&) {
                     hold();
                     return QList<Orphan>{};
                 });
             },
             [](OrphanStore& s) { return s.scan({someApp()}); });
     }},
    {"Trash",
     [] {
         scrapWhileScanning<TrashStore>(
             [](TrashStore& s, auto hold) {
                 s.setMeasure([hold](TrashSizeCache&) {
                     hold();
                     return TrashStore::Measurement{};
                 });
             },
             [](TrashStore& s) { return s.refresh(); });
     }},
};

void PrintTo(const StoreCase& c, std::ostream* out)
{
    *out << c.name;
}

// One case each, so a store that touches itself after the fact is named by the crash.
class StoreLifetime_ : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreLifetime_, DestroyedDuringItsScanIsLeftAlone)
{
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(EachStore, StoreLifetime_, ::testing::ValuesIn(kStores),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST(StoreLifetime, CatalogueDestroyedWhileItIsMeasured)
{
    test::TestHome home;
    Gate gate;
    std::atomic<bool> entered{false};
    Scrappable<CatalogStore> store(std::nullopt, [&] {
        entered = true;
        gate.wait();
        return QList<CatalogItem>{};
    });
    store->scan();
    destroyWhileHeld(gate, entered, [&] { store.scrap(); });
}

// Both of its waits: the search, then the measuring on the pool.
TEST(StoreLifetime, FinalCutStoreDestroyedDuringItsSearchOrItsMeasuring)
{
    for (const bool inSearch : {true, false}) {
        SCOPED_TRACE(inSearch ? "search" : "measuring");
        test::TestHome home;
        Gate gate;
        std::atomic<bool> entered{false};
        const auto hold = [&] {
            entered = true;
            gate.wait();
        };
        Scrappable<FCPStore> store;
        store->setSearch([inSearch, hold]() -> QCoro::Task<QStringList> {
            auto work = Background::run([inSearch, hold] {
                if (inSearch)
                    hold();
                return QStringList{QStringLiteral("/h/Movies/A.fcpbundle")};
            });
            co_return co_await work;
        });
        store->setScanner([inSearch, hold](const QStringList&) {
            if (!inSearch)
                hold();
            return QList<FCPLibrary>{};
        });
        store->scan();
        destroyWhileHeld(gate, entered, [&] { store.scrap(); });
    }
}

// After the list, the sizes are measured one by one: none is asked for once the store is gone.
TEST(StoreLifetime, InstalledApplicationsDestroyedBeforeTheListLands)
{
    test::TestHome home;
    Gate gate;
    std::atomic<bool> entered{false};
    std::atomic<int> sized{0};
    Scrappable<InstalledAppsStore> store;
    store->setScanner([&] {
        entered = true;
        gate.wait();
        return QList<InstalledApp>{someApp()};
    });
    store->setSizer([&](const QString&) {
        ++sized;
        return QtFuture::makeReadyFuture(qint64(1));
    });
    store->scanIfNeeded();
    destroyWhileHeld(gate, entered, [&] { store.scrap(); });
    EXPECT_EQ(sized, 0);
}

// The model takes its stores with it while its quick scan, or a review, waits on the applications.
TEST(StoreLifetime, ModelDestroyedDuringItsQuickScanOrAReview)
{
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "review" : "quick scan");
        test::TestHome home;
        Gate gate;
        std::atomic<bool> entered{false};
        Scrappable<AppModel> model;
        model->installed().setScanner([&] {
            entered = true;
            gate.wait();
            return QList<InstalledApp>{someApp()};
        });
        if (review)
            model->review().start(*model);
        else
            model->smartScan();
        destroyWhileHeld(gate, entered, [&] { model.scrap(); });
    }
}
