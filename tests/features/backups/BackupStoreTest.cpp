// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/backups/BackupStore.h"
#include "core/Pane.h"
#include "features/AppModel.h"

#include "BackupSamples.h"
#include "support/BackupFixtures.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

DeviceBackup storedBackup(const QString& path, qint64 size = 1'000'000, bool selected = false)
{
    DeviceBackup b;
    b.url = path;
    b.deviceName = path.section(QLatin1Char('/'), -1);
    b.size = size;
    b.selected = selected;
    return b;
}

const QString kRoot = QStringLiteral("/h/Library/Application Support/MobileSync/Backup");

} // namespace

TEST(BackupStore, RemoveDropsBackupsAtOrBelowACleanedPath)
{
    const QStringList all{kRoot + "/a", kRoot + "/b", kRoot + "/ab"};
    struct Case {
        const char* what;
        QSet<QString> cleaned;
        QStringList left;
    };
    const Case cases[] = {
        {"the backups root", {kRoot}, {}},
        {"one backup, not its namesake", {kRoot + "/a"}, {kRoot + "/b", kRoot + "/ab"}},
        {"a file inside a backup", {kRoot + "/b/Info.plist"}, all},
        {"the root is no ancestor", {QStringLiteral("/")}, all},
        {"nothing", {}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupStore store;
        store.setItems({storedBackup(all[0]), storedBackup(all[1], 1'000'000, true), storedBackup(all[2])});
        QSignalSpy changed(&store, &BackupStore::itemsChanged);
        store.remove(c.cleaned);
        EXPECT_EQ(test::backupPaths(store.items()), c.left);
        EXPECT_EQ(changed.count(), c.left == all ? 0 : 1);
        if (c.left.contains(all[1])) {
            EXPECT_TRUE(store.items()[c.left.indexOf(all[1])].selected) << "the others keep their choice";
        }
    }
}

TEST(BackupStore, ToggleFlipsTheFirstBackupWithThePath)
{
    BackupStore store;
    store.setItems({storedBackup("/b/1"), storedBackup("/b/2"), storedBackup("/b/1")});
    store.toggle(QStringLiteral("/b/1"));
    EXPECT_TRUE(store.items()[0].selected);
    EXPECT_FALSE(store.items()[2].selected);
    QSignalSpy changed(&store, &BackupStore::itemsChanged);
    store.toggle(QStringLiteral("/b/gone"));
    EXPECT_EQ(changed.count(), 0);
    store.toggle(QStringLiteral("/b/1"));
    EXPECT_FALSE(store.items()[0].selected);
}

// Appearance, a restore and the rescan button can overlap: only the newest scan's list is shown,
// the progress flag stays on until it is, whichever order they finish in.
TEST(BackupStore, OnlyTheNewestScanPublishes)
{
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older first" : "newer first");
        BackupStore store;
        store.setItems({storedBackup("/b/shown", 1, true)});
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        store.setScanner([older] {
            older->wait();
            return QList<DeviceBackup>{storedBackup("/b/older")};
        });
        auto first = store.scan();
        store.setScanner([newer] {
            newer->wait();
            return QList<DeviceBackup>{storedBackup("/b/newer")};
        });
        auto second = store.scan();
        EXPECT_TRUE(store.isScanning());
        EXPECT_EQ(test::backupPaths(store.items()), QStringList{"/b/shown"}) << "the old list stays while scanning";

        (olderFinishesFirst ? older : newer)->open();
        if (olderFinishesFirst) {
            // The older caller resumes only with the newer result, never in between.
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
        } else {
            QCoro::waitFor(std::move(second));
        }
        if (olderFinishesFirst) {
            EXPECT_EQ(test::backupPaths(store.items()), QStringList{"/b/shown"});
            EXPECT_TRUE(store.isScanning());
            EXPECT_FALSE(store.scanned());
        }
        (olderFinishesFirst ? newer : older)->open();
        QCoro::waitFor(std::move(first));
        if (olderFinishesFirst)
            QCoro::waitFor(std::move(second));
        EXPECT_EQ(test::backupPaths(store.items()), QStringList{"/b/newer"});
        EXPECT_FALSE(store.items()[0].selected);
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}

// A clean-up that lands while the scan reads the disk: the late list must not bring back what moved.
TEST(BackupStore, BackupsCleanedDuringAScanStayOut)
{
    BackupStore store;
    auto gate = std::make_shared<Gate>();
    store.setScanner([gate] {
        gate->wait();
        return QList<DeviceBackup>{storedBackup(kRoot + "/gone"), storedBackup(kRoot + "/kept")};
    });
    auto scan = store.scan();
    store.remove({kRoot + "/gone"});
    gate->open();
    QCoro::waitFor(std::move(scan));
    EXPECT_EQ(test::backupPaths(store.items()), QStringList{kRoot + "/kept"});

    store.setScanner([] { return QList<DeviceBackup>{storedBackup(kRoot + "/gone")}; });
    QCoro::waitFor(store.scan());
    EXPECT_EQ(test::backupPaths(store.items()), QStringList{kRoot + "/gone"}) << "later scans start afresh";
}

// The real store on a home: it scans the backups root of $HOME, an empty result still counts as
// scanned, and the model offers the backups pane once backups were found.
TEST(BackupStore, ScansTheHomeAndTheModelDiscoversThePane)
{
    test::TestHome home;
    AppModel model;
    QCoro::waitFor(model.backups().scan());
    EXPECT_TRUE(model.backups().scanned());
    EXPECT_TRUE(model.backups().items().isEmpty());
    model.updateDiscovered();
    EXPECT_FALSE(model.discovered().contains(Pane::backups));

    const QString folder = test::deviceBackup(home, QStringLiteral("00008110"), std::nullopt, 512 * 1024);
    QCoro::waitFor(model.backups().scan());
    ASSERT_EQ(test::backupPaths(model.backups().items()), QStringList{folder});
    model.updateDiscovered();
    EXPECT_TRUE(model.discovered().contains(Pane::backups));
}
