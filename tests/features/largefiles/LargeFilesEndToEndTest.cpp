// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/largefiles/LargeFileList.h"
#include "features/largefiles/LargeFileRow.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/largefiles/LargeFilesView.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"
#include "ui/CleanButton.h"
#include "ui/SelectBox.h"

#include "support/EndToEnd.h"
#include "support/SizedFiles.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kLargeFile = 500'000'000; // exactly the smallest threshold

QStringList largePaths(const QList<LargeFile>& files)
{
    QStringList p;
    for (const LargeFile& f : files)
        p << f.url;
    return p;
}

} // namespace

// The road of one request: the pane scans a fixture home at "500MB 이상", the user chooses a file
// and presses the button, the run moves it to the Trash and records it, undo brings it back and the
// shown pane lists it again. The files applications own are listed, never offered.
TEST(LargeFilesEndToEnd, ScanChooseCleanUndoAndRescan)
{
    test::EndToEndModel f;
    test::TestHome& home = f.home;
    AppModel& model = f.model;
    const QString movie = home.path(QStringLiteral("Movies/Trip/Trip 4K.mov"));
    const QString owned = home.path(QStringLiteral("Library/Application Support/Google/Chrome/model.bin"));
    ASSERT_TRUE(test::allocatedFile(movie, kLargeFile));
    ASSERT_TRUE(test::allocatedFile(owned, kLargeFile));
    ASSERT_TRUE(test::sparseFile(home.path(QStringLiteral("Downloads/decoy.img")), 4 * kLargeFile));
    home.file(QStringLiteral("Movies/small.mov"), 1 << 20);
    const auto inode = FS::fileNumber(movie);
    qint64 listed = 0;

    {
        LargeFilesView view(model);
        view.resize(1100, 800);
        view.show();
        ASSERT_TRUE(
            test::spinUntil([&] { return model.largeFiles().scanned() && !model.largeFiles().isScanning(); }, 30000));
        ASSERT_EQ(largePaths(model.largeFiles().files()), (QStringList{owned, movie}));
        EXPECT_EQ(model.largeFiles().files()[0].owner, QStringLiteral("Google Chrome"));
        listed = model.largeFiles().files()[1].size;
        EXPECT_GE(listed, kLargeFile);
        const QList<LargeFileRow*> rows = view.list()->rows();
        ASSERT_EQ(rows.size(), 1) << "only the own file has a row to choose in";
        rows.first()->selectBox()->click();
        view.cleanButton()->click();
    }
    ASSERT_TRUE(model.request());
    auto run = test::runPendingRequest(model);

    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_TRUE(run->failures().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(movie));
    EXPECT_TRUE(QFileInfo::exists(owned));
    EXPECT_EQ(test::trashList(), QStringList{movie});
    EXPECT_EQ(largePaths(model.largeFiles().files()), QStringList{owned});

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    EXPECT_EQ(entry.title, L("대용량 파일 정리"));
    EXPECT_EQ(entry.detail, QStringLiteral("Trip 4K.mov"));
    ASSERT_EQ(entry.files.size(), 1);
    EXPECT_EQ(entry.files[0].original, movie);
    EXPECT_EQ(entry.files[0].size, listed);
    EXPECT_EQ(LinuxTrash::originalPath(entry.files[0].trashed), movie);

    // Undo while the pane is shown: the file is back where it was, and the pane finds it again.
    LargeFilesView shown(model);
    shown.resize(1100, 800);
    shown.show();
    QCoro::waitFor(model.undo(entry.id));
    EXPECT_EQ(FS::fileNumber(movie), inode);
    EXPECT_TRUE(test::trashList().isEmpty());
    ASSERT_TRUE(
        test::spinUntil([&] { return model.largeFiles().scanned() && !model.largeFiles().isScanning(); }, 30000));
    EXPECT_EQ(largePaths(model.largeFiles().files()), (QStringList{owned, movie}));
    EXPECT_EQ(shown.list()->rows().size(), 1);
}
