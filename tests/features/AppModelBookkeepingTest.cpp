// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "support/TestHome.h"

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

const QString gone = QStringLiteral("/data/gone");
const QString inside = QStringLiteral("/data/gone/deep/item");
const QString elsewhere = QStringLiteral("/data/kept/item");

template <typename Item>
QList<Item> pair()
{
    Item in;
    in.url = inside;
    Item out;
    out.url = elsewhere;
    return {in, out};
}

CleanTarget bookedTarget(const QString& path, qint64 size)
{
    CleanTarget t;
    t.url = path;
    t.size = size;
    return t;
}

// One item inside the cleaned folder and one elsewhere in each of the ten stores that drop by path;
// every store's change signal writes its name into `log`.
void fillModel(AppModel& m, QStringList& log)
{
    m.installed().setApps(pair<InstalledApp>());
    m.caches().setItems(pair<CacheItem>());
    m.downloads().setItems(pair<DLItem>());
    m.screenshots().setShots(pair<Shot>());
    m.largeFiles().setFiles(pair<LargeFile>());
    Orphan x;
    x.bundleID = QStringLiteral("x");
    x.files = {bookedTarget(inside, 1)};
    Orphan y;
    y.bundleID = QStringLiteral("y");
    y.files = {bookedTarget(elsewhere, 1)};
    m.orphans().setItems({x, y});
    m.backups().setItems(pair<DeviceBackup>());
    MediaAddon a;
    a.targets = {inside};
    MediaAddon b;
    b.targets = {elsewhere};
    AddonVendor vendor;
    vendor.items = {a, b};
    m.addons().setVendors({vendor});
    m.extras().setInstallers(pair<BigInstaller>());
    ReviewItem in;
    in.id = QStringLiteral("in");
    in.targets = {bookedTarget(inside, 5)};
    ReviewItem out;
    out.id = QStringLiteral("out");
    out.targets = {bookedTarget(elsewhere, 7)};
    ReviewGroup group;
    group.id = QStringLiteral("g");
    group.items = {in, out};
    m.review().setGroups({group});

    auto note = [&log](auto* store, const char* name, auto signal) {
        QObject::connect(store, signal, store, [&log, name] { log << QString::fromLatin1(name); });
    };
    note(&m.installed(), "installed", &InstalledAppsStore::appsChanged);
    note(&m.caches(), "caches", &CacheStore::itemsChanged);
    note(&m.downloads(), "downloads", &DownloadsStore::itemsChanged);
    note(&m.screenshots(), "screenshots", &ScreenshotsStore::shotsChanged);
    note(&m.largeFiles(), "largeFiles", &LargeFilesStore::filesChanged);
    note(&m.orphans(), "orphans", &OrphanStore::itemsChanged);
    note(&m.backups(), "backups", &BackupStore::itemsChanged);
    note(&m.addons(), "addons", &AddonStore::vendorsChanged);
    note(&m.extras(), "extras", &ExtraStore::installersChanged);
    note(&m.review(), "review", &ReviewStore::groupsChanged);
}

QList<CategoryStore*> categoryStores(AppModel& m)
{
    return {&m.installed(), &m.caches(), &m.downloads(), &m.screenshots(), &m.largeFiles(), &m.orphans(),
            &m.backups(), &m.fcp(), &m.dev(), &m.addons(), &m.extras()};
}

} // namespace

TEST(AppModelBookkeeping, DidCleanPrunesTheTenStoresInOrderAndMakesTheQuickScanDue)
{
    test::TestHome home;
    AppModel model;
    QStringList log;
    fillModel(model, log);
    for (CategoryStore* s : categoryStores(model))
        s->setScanned(true);
    model.setLastScan(QDateTime::currentDateTime());

    model.didClean({gone});

    EXPECT_EQ(log, (QStringList{"installed", "caches", "downloads", "screenshots", "largeFiles", "orphans", "backups",
                                "addons", "extras", "review"}));
    EXPECT_EQ(model.installed().apps().size(), 1);
    EXPECT_EQ(model.caches().items().value(0).url, elsewhere);
    EXPECT_EQ(model.downloads().items().size(), 1);
    EXPECT_EQ(model.screenshots().shots().size(), 1);
    EXPECT_EQ(model.largeFiles().files().size(), 1);
    EXPECT_EQ(model.orphans().items().value(0).bundleID, QStringLiteral("y"));
    EXPECT_EQ(model.backups().items().size(), 1);
    EXPECT_EQ(model.addons().itemCount(), 1);
    EXPECT_EQ(model.extras().installers().size(), 1);
    EXPECT_EQ(model.review().groups().value(0).items.size(), 1);
    EXPECT_EQ(model.review().total(), 7);
    // The two stores without removal by path are measured again; the others keep their flag.
    EXPECT_FALSE(model.fcp().scanned());
    EXPECT_FALSE(model.dev().scanned());
    EXPECT_TRUE(model.caches().scanned());
    EXPECT_FALSE(model.lastScan());
}

TEST(AppModelBookkeeping, DidCleanWithAnUnrelatedPathStillMarksFinalCutAndDeveloper)
{
    test::TestHome home;
    AppModel model;
    QStringList log;
    fillModel(model, log);
    model.fcp().setScanned(true);
    model.dev().setScanned(true);
    model.didClean({QStringLiteral("/elsewhere/entirely")});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(model.fcp().scanned());
    EXPECT_FALSE(model.dev().scanned());
}

TEST(AppModelBookkeeping, DidCleanWithNothingChangesNothing)
{
    test::TestHome home;
    AppModel model;
    QStringList log;
    fillModel(model, log);
    model.fcp().setScanned(true);
    const QDateTime when = QDateTime::currentDateTime();
    model.setLastScan(when);
    model.didClean({});
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(model.fcp().scanned());
    EXPECT_EQ(model.lastScan(), when);
}

TEST(AppModelBookkeeping, InvalidateAllClearsEveryCategoryInOrderAndLeavesReviewAndTrash)
{
    test::TestHome home;
    AppModel model;
    QStringList log;
    fillModel(model, log);
    QCoro::waitFor(model.trash().refresh());
    ASSERT_TRUE(model.trash().loaded());
    QStringList order;
    const QStringList names{"installed", "caches", "downloads", "screenshots", "largeFiles", "orphans",
                            "backups",   "fcp",    "dev",       "addons",      "extras"};
    const auto stores = categoryStores(model);
    for (int i = 0; i < stores.size(); ++i) {
        stores[i]->setScanned(true);
        QObject::connect(stores[i], &CategoryStore::scannedChanged, stores[i],
                         [&order, name = names[i]] { order << name; });
    }
    model.setLastScan(QDateTime::currentDateTime());

    model.invalidateAll();

    EXPECT_EQ(order, (QStringList{"installed", "caches", "downloads", "screenshots", "largeFiles", "orphans", "backups",
                                  "fcp", "dev", "addons", "extras"}));
    EXPECT_FALSE(model.lastScan());
    EXPECT_EQ(model.review().groups().value(0).items.size(), 2);
    EXPECT_TRUE(model.trash().loaded());
    EXPECT_EQ(model.caches().items().size(), 2); // items stay until the next scan replaces them
}
