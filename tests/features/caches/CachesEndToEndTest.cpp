// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheCleaning.h"
#include "features/caches/CacheRow.h"
#include "features/caches/CacheSectionCard.h"
#include "features/caches/CacheStore.h"
#include "features/caches/CachesView.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

// Drives the cache pane against fixture files on disk, from scan to undo. The view fills the store
// in the model, clicks on a row and on the clean button leave a request there, and a separate run
// carries it out. Because the model holds the state, the first view can be gone before the run
// starts. Each stage is checked in the store's list, on disk and in the Trash, and the history
// entry links the run to its undo.
QStringList itemPaths(const QList<CacheItem>& items)
{
    QStringList p;
    for (const CacheItem& i : items)
        p << i.url;
    return p;
}

// The shared end-to-end model, with no application running for the cache scan.
struct CachesModel : test::EndToEndModel {
    // Set before a view can start a scan: an owner found running would leave its folders unticked
    // and upset the count of three chosen below.
    CachesModel()
    {
        model.caches().setRunningProbe([] { return RunningApps(); });
    }
};

} // namespace

// The road of one request: the pane scans a fixture home, the user changes the choice and presses
// clean, the run moves the folders to the Trash and records them, and undo brings them back.
TEST(CachesEndToEnd, ScanChooseCleanAndUndo)
{
    CachesModel f;
    test::TestHome& home = f.home;
    AppModel& model = f.model;

    // The identifier ties the app to its folder in Caches, and the name "Editor" ties it to the
    // log and the internal cache. Nothing installed matches "Unknown".
    home.app(QStringLiteral("Applications/Editor.app"), QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    const QString appCache = home.path(QStringLiteral("Library/Caches/com.example.editor"));
    // Each file gets its own fill letter and size, so the checks after undo would notice swapped
    // or shortened contents.
    home.file(QStringLiteral("Library/Caches/com.example.editor/fsCachedData/a.bin"), 1'500'000, 'a');
    home.file(QStringLiteral("Library/Caches/com.example.editor/Cache.db"), 20'000, 'd');
    const QString log = home.path(QStringLiteral("Library/Logs/Editor"));
    home.file(QStringLiteral("Library/Logs/Editor/editor.log"), 1'200'000, 'l');
    const QString internal = home.path(QStringLiteral("Library/Application Support/Editor/Cache"));
    home.file(QStringLiteral("Library/Application Support/Editor/Cache/data_1"), 1'100'000, 'i');
    const QString unknown = home.path(QStringLiteral("Library/Caches/Unknown"));
    home.file(QStringLiteral("Library/Caches/Unknown/u.bin"), 1'300'000, 'u');

    {
        // The inner scope destroys this view before the run, so the request has to outlive the
        // pane that made it.
        CachesView view(model);
        view.resize(1000, 800);
        view.show();
        // Both flags are needed, since scanned turns true while the scan still counts as running.
        ASSERT_TRUE(test::spinUntil([&] { return model.caches().scanned() && !model.caches().isScanning(); }, 20000));
        // The order is not by size alone: the internal cache with 1,100,000 bytes stands before
        // the log with 1,200,000.
        ASSERT_EQ(itemPaths(model.caches().items()), (QStringList{appCache, unknown, internal, log}));
        // Safe folders come chosen, the ownerless one does not; the user leaves the internal cache.
        ASSERT_EQ(CacheCleaning::chosen(model.caches().items()).size(), 3);
        // value(0) gives a null pointer for an empty section, which the assertion catches before
        // the click.
        CacheRow* internalRow = view.section(CacheKind::internalCache)->rows().value(0);
        ASSERT_TRUE(internalRow);
        internalRow->selectBox()->click();
        view.cleanButton()->click();
    }
    ASSERT_TRUE(model.request());
    const CleanRequest request = *model.request();
    EXPECT_EQ(request.consequences.size(), 2);
    // The detail names the owner of each chosen folder without merging equal names, so the app
    // cache and the log give "Editor" twice.
    EXPECT_EQ(request.historyDetail, QStringLiteral("Editor 및 Editor"));

    auto run = test::runPendingRequest(model);

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    EXPECT_FALSE(QFile::exists(appCache));
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(internal));
    EXPECT_TRUE(QFile::exists(unknown));
    EXPECT_EQ(test::trashList(), (QStringList{appCache, log}));
    // What stays listed is the folder unticked by hand and the one that was not preselected.
    EXPECT_EQ(itemPaths(model.caches().items()), (QStringList{unknown, internal}));

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("캐시 정리"));
    EXPECT_EQ(entry.symbol, QStringLiteral("shippingbox"));
    QStringList originals;
    for (const TrashedFile& file : entry.files) {
        originals << file.original;
        // The Trash's own record must agree with the history entry about where each folder came
        // from.
        EXPECT_EQ(LinuxTrash::originalPath(file.trashed), file.original);
    }
    EXPECT_EQ(originals, (QStringList{appCache, log}));
    ASSERT_TRUE(model.toast());
    // The toast carries the id of this entry, so its undo refers to the run just made.
    EXPECT_EQ(model.toast()->undoEntry, entry.id);

    QCoro::waitFor(model.undo(entry.id));
    // Compares every byte and the length, so a folder restored empty or in part would fail.
    EXPECT_EQ(readAll(appCache + QStringLiteral("/fsCachedData/a.bin")), QByteArray(1'500'000, 'a'));
    EXPECT_EQ(readAll(appCache + QStringLiteral("/Cache.db")), QByteArray(20'000, 'd'));
    EXPECT_EQ(readAll(log + QStringLiteral("/editor.log")), QByteArray(1'200'000, 'l'));
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_TRUE(QDir(LinuxTrash::homeTrash() + QStringLiteral("/files")).isEmpty());

    // The pane, shown again, lists them again (the restore may have scanned already).
    CachesView again(model);
    again.show();
    // Waiting for idle also covers a scan that the restore itself may have started.
    ASSERT_TRUE(test::spinUntil([&] { return model.caches().scanned() && !model.caches().isScanning(); }, 20000));
    // The same four paths in the same order as the first scan: undo leaves no trace in the list.
    EXPECT_EQ(itemPaths(model.caches().items()), (QStringList{appCache, unknown, internal, log}));
}
