// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFilesStore.h"
#include "core/SafetyGuard.h"
#include "features/apps/AppScan.h"
#include "platform/LinuxMetadata.h"

#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using test::Gate;

// These tests work LargeFilesStore without a window: the list it holds, its threshold, and how
// scans and removals that overlap affect each other. In the tests of overlapping work an injected
// scanner stands in for the disk and blocks on a Gate, so the test decides when a result arrives,
// and QCoro::waitFor runs the event loop until the coroutine has finished. Only the last test
// reads real files, from a fixture home, by calling the static collect directly. The helpers build
// files from a path and a size and reduce a list to its paths, so one comparison checks content
// and order.
LargeFile largeFile(const QString& path, qint64 size = 600'000'000)
{
    LargeFile f;
    f.url = path;
    f.size = size;
    return f;
}

QStringList filePaths(const QList<LargeFile>& files)
{
    QStringList p;
    for (const LargeFile& f : files)
        p << f.url;
    return p;
}

} // namespace

TEST(LargeFilesStore, StartsEmptyAtHalf)
{
    LargeFilesStore store;
    EXPECT_TRUE(store.files().isEmpty());
    EXPECT_FALSE(store.isScanning());
    EXPECT_FALSE(store.scanned());
    EXPECT_EQ(store.threshold(), SizeThreshold::half);
    QSignalSpy changed(&store, &LargeFilesStore::thresholdChanged);
    store.setThreshold(SizeThreshold::half);
    EXPECT_EQ(changed.count(), 0) << "an equal value tells no one";
    store.setThreshold(SizeThreshold::five);
    EXPECT_EQ(changed.count(), 1);
}

TEST(LargeFilesStore, RemoveDropsFilesAtOrBelowACleanedPath)
{
    // MoviesOld begins with the same letters as Movies but does not lie below it. A plain prefix
    // test would drop d.mov along with the Movies folder.
    const QStringList all{"/h/Movies/a.mov", "/h/Movies/Trip/b.mov", "/h/Documents/c.iso", "/h/MoviesOld/d.mov"};
    struct Case {
        const char* what;
        QSet<QString> cleaned;
        QStringList left;
    };
    const Case cases[] = {
        {"the Movies folder", {"/h/Movies"}, {"/h/Documents/c.iso", "/h/MoviesOld/d.mov"}},
        {"one file", {"/h/Documents/c.iso"}, {"/h/Movies/a.mov", "/h/Movies/Trip/b.mov", "/h/MoviesOld/d.mov"}},
        {"nothing", {}, all},
        {"the root is no ancestor", {"/"}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LargeFilesStore store;
        QList<LargeFile> files;
        for (const QString& p : all)
            files << largeFile(p);
        store.setFiles(files);
        store.setScanned(true);
        // The spy is attached after setFiles, so it counts only what remove emits.
        QSignalSpy changed(&store, &LargeFilesStore::filesChanged);
        store.remove(c.cleaned);
        EXPECT_EQ(filePaths(store.files()), c.left);
        // Dropping two files at once, as the Movies case does, still gives one signal, and a call
        // that drops nothing gives none.
        EXPECT_EQ(changed.count(), c.left == all ? 0 : 1);
        EXPECT_TRUE(store.scanned());
    }
}

TEST(LargeFilesStore, ToggleFlipsTheFirstFileWithThePath)
{
    LargeFilesStore store;
    // The store accepts the same path twice. Only index 0 reacts to toggle, and the second toggle
    // turns it off again rather than moving on to index 2.
    store.setFiles({largeFile("/h/a"), largeFile("/h/b"), largeFile("/h/a")});
    store.toggle(QStringLiteral("/h/a"));
    EXPECT_TRUE(store.files()[0].selected);
    EXPECT_FALSE(store.files()[2].selected);
    QSignalSpy changed(&store, &LargeFilesStore::filesChanged);
    store.toggle(QStringLiteral("/h/none"));
    EXPECT_EQ(changed.count(), 0);
    store.toggle(QStringLiteral("/h/a"));
    EXPECT_FALSE(store.files()[0].selected);
}

// Two threshold changes in quick succession: only the second scan's list is shown, the progress
// flag stays on until it is, and each scan keeps the threshold it started with.
TEST(LargeFilesStore, OnlyTheNewestScanPublishes)
{
    // Both finishing orders are needed: one shows that an outdated result is not published early,
    // the other that it does not overwrite the newer list when it arrives late.
    for (const bool olderFinishesFirst : {true, false}) {
        SCOPED_TRACE(olderFinishesFirst ? "older first" : "newer first");
        LargeFilesStore store;
        store.setFiles({largeFile("/h/shown.mov")});
        // The gates are shared with the scanner, so they stay alive as long as a scan may still
        // wait on them.
        auto older = std::make_shared<Gate>();
        auto newer = std::make_shared<Gate>();
        QList<qint64> minima;
        // The minimum picks the gate and also goes into the returned path, so the published list
        // tells which scan it came from.
        store.setScanner([older, newer, &minima](qint64 min, const QList<InstalledApp>&) {
            (min == SizeThresholds::raw(SizeThreshold::one) ? older : newer)->wait();
            return QList<LargeFile>{largeFile(QStringLiteral("/h/at-%1").arg(min))};
        });
        store.setThreshold(SizeThreshold::one);
        auto first = store.scan({});
        store.setThreshold(SizeThreshold::five);
        auto second = store.scan({});
        EXPECT_EQ(filePaths(store.files()), QStringList{"/h/shown.mov"}) << "the old list stays while scanning";

        (olderFinishesFirst ? older : newer)->open();
        if (olderFinishesFirst) {
            // The older caller resumes only with the newer result, never in between.
            EXPECT_FALSE(test::spinUntil([&] { return first.isReady(); }, 300));
        } else {
            // With the newer scan first, its result is published while the older one is still
            // blocked.
            QCoro::waitFor(std::move(second));
        }
        if (olderFinishesFirst) {
            EXPECT_EQ(filePaths(store.files()), QStringList{"/h/shown.mov"});
            EXPECT_TRUE(store.isScanning());
            EXPECT_FALSE(store.scanned());
        }
        (olderFinishesFirst ? newer : older)->open();
        QCoro::waitFor(std::move(first));
        // In the other order second was already moved from and awaited above, so it must not be
        // awaited again.
        if (olderFinishesFirst)
            QCoro::waitFor(std::move(second));
        EXPECT_EQ(filePaths(store.files()), QStringList{"/h/at-5000000000"});
        EXPECT_TRUE(store.scanned());
        EXPECT_FALSE(store.isScanning());
    }
}

// A clean-up that lands while the scan reads the disk: the late list must not bring back what moved.
TEST(LargeFilesStore, PathsCleanedDuringAScanStayOut)
{
    LargeFilesStore store;
    auto gate = std::make_shared<Gate>();
    store.setScanner([gate](qint64, const QList<InstalledApp>&) {
        gate->wait();
        return QList<LargeFile>{largeFile("/h/Movies/gone/x.mov"), largeFile("/h/Movies/kept.mov")};
    });
    auto scan = store.scan({});
    // The list is still empty here, so there is nothing to drop yet. The store has to remember the
    // path until the running scan delivers its files.
    store.remove({QStringLiteral("/h/Movies/gone")});
    gate->open();
    QCoro::waitFor(std::move(scan));
    EXPECT_EQ(filePaths(store.files()), QStringList{"/h/Movies/kept.mov"});

    // The same path comes back from a new scan and is listed, so a remembered removal must not
    // outlive the scan it overlapped.
    store.setScanner(
        [](qint64, const QList<InstalledApp>&) { return QList<LargeFile>{largeFile("/h/Movies/gone/x.mov")}; });
    QCoro::waitFor(store.scan({}));
    EXPECT_EQ(filePaths(store.files()), QStringList{"/h/Movies/gone/x.mov"}) << "later scans start afresh";
}

// The installed list names the owners of containers, whichever folder the application lies in. The
// computer's folder is a fixture ("sys"): the real one is never read.
TEST(LargeFilesStore, CollectNamesOwnersFromTheInstalledList)
{
    test::TestHome home;
    const QString sys = home.dir(QStringLiteral("sys/Applications"));
    home.app(QStringLiteral("sys/Applications/Darkroom.app"), QStringLiteral("com.example.darkroom"));
    home.app(QStringLiteral("Applications/Sketchbook.app"), QStringLiteral("com.example.sketchbook"));
    home.file(QStringLiteral("Library/Containers/com.example.sketchbook/Data/big.bin"), 300'000);
    home.file(QStringLiteral("Library/Containers/com.example.darkroom/Data/big.bin"), 400'000);
    const QList<InstalledApp> apps = AppScan::enumerate({sys, home.path(QStringLiteral("Applications"))},
                                                        LinuxMetadata::instance(), SafetyGuard::ownBundleId());
    QStringList owners;
    // A file without an owner would show up as "(none)" and fail the comparison instead of
    // vanishing from it.
    for (const LargeFile& f : LargeFilesStore::collect(300'000, apps))
        owners << f.owner.value_or(QStringLiteral("(none)"));
    // Sorting keeps the order in which collect returns the files out of this check.
    owners.sort();
    EXPECT_EQ(owners, (QStringList{"Darkroom", "Sketchbook"}));
}
