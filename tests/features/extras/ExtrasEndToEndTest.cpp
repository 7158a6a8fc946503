// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "features/extras/ExtraStore.h"
#include "features/extras/FakeTmutil.h"
#include "features/extras/SnapshotSheet.h"
#include "features/review/ReviewStore.h"
#include "platform/LinuxTrash.h"

#include "support/EndToEnd.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

QByteArray seededContent(char seed, qint64 bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i)
        data[i] = char(seed + i % 251);
    return data;
}

} // namespace

// The road of duplicates: the extras scan finds two sets, a request is built from them as the
// review builds it (each extra bound to its kept copy), one kept copy is edited before the clean-up,
// so that copy's extra is held back and only the other moves; the history records it and undo puts
// it back. Thinning the snapshots leaves the Trash and the history as they were.
TEST(ExtrasEndToEnd, DuplicatesMoveOnlyWhileTheKeptCopyIsUnchanged)
{
    test::EndToEndModel f;
    test::TestHome& home = f.home;
    AppModel& model = f.model;
    test::FakeTmutil tmutil(home, {QStringLiteral("2025-01-02-030405"), QStringLiteral("2025-01-03-040506")});
    const QString reportKept = home.file(QStringLiteral("Documents/Reports/q3.pdf"), seededContent('r', 1'500'000));
    const QString reportCopy = home.file(QStringLiteral("Downloads/q3.pdf"), seededContent('r', 1'500'000));
    const QString photoKept = home.file(QStringLiteral("Documents/photo.heic"), seededContent('p', 1'200'000));
    const QString photoCopy = home.file(QStringLiteral("Desktop/photo.heic"), seededContent('p', 1'200'000));
    const auto inode = FS::fileNumber(reportCopy);

    QCoro::waitFor(model.extras().scan());
    const QList<DuplicateSet> sets = model.extras().duplicates();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0].keep, reportKept);
    EXPECT_EQ(sets[0].extras, QList<QString>{reportCopy});
    EXPECT_TRUE(sets[0].extrasOnlyInDownloads());
    EXPECT_EQ(sets[1].keep, photoKept);
    EXPECT_FALSE(sets[1].extrasOnlyInDownloads());
    EXPECT_EQ(model.extras().duplicatesTotal(), 2'700'000);
    EXPECT_EQ(model.extras().snapshots().size(), 2);

    CleanRequest request;
    request.title = QStringLiteral("중복 파일 정리");
    request.historyTitle = request.title;
    request.historySymbol = QStringLiteral("doc.on.doc");
    for (const DuplicateSet& s : sets)
        request.targets << s.cleanTargets();
    ASSERT_EQ(request.targets.size(), 2);
    EXPECT_EQ(request.targets[1].sameContentAs, photoKept);
    model.setRequest(request);

    // The kept photo is edited in place after the scan: its copy is no longer a spare.
    {
        QFile edit(photoKept);
        ASSERT_TRUE(edit.open(QIODevice::ReadWrite));
        edit.seek(600'000);
        edit.write("edited");
    }
    auto run = test::runPendingRequest(model);
    ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
    EXPECT_EQ(run->phase().notMoved, 1);
    ASSERT_EQ(run->failures().size(), 1);
    EXPECT_EQ(run->failures()[0].name, QStringLiteral("photo.heic"));
    EXPECT_FALSE(QFileInfo::exists(reportCopy));
    EXPECT_TRUE(QFileInfo::exists(reportKept));
    EXPECT_TRUE(QFileInfo::exists(photoCopy));
    EXPECT_EQ(test::trashList(), QStringList{reportCopy});
    ASSERT_EQ(model.extras().duplicates().size(), 1) << "the store dropped the set whose copy moved";
    EXPECT_EQ(model.extras().duplicates()[0].keep, photoKept);

    ASSERT_EQ(model.history().entries().size(), 1);
    const HistoryEntry entry = model.history().entries().first();
    ASSERT_EQ(entry.files.size(), 1);
    EXPECT_EQ(entry.files[0].original, reportCopy);
    EXPECT_EQ(LinuxTrash::originalPath(entry.files[0].trashed), reportCopy);

    QCoro::waitFor(model.undo(entry.id));
    EXPECT_EQ(FS::fileNumber(reportCopy), inode);
    EXPECT_TRUE(test::trashList().isEmpty());

    // Thinning goes around the Trash and writes no history.
    ReviewGroup system{QStringLiteral("system"), {}, {}, {}, ReviewGroup::Tone::accent, {}};
    ReviewItem snapshots;
    snapshots.id = QStringLiteral("snapshots");
    snapshots.infoOnly = true;
    system.items = {snapshots};
    model.review().setGroups({system});
    SnapshotSheet sheet(model);
    QCoro::waitFor(sheet.run());
    EXPECT_EQ(sheet.phase(), SnapshotSheet::Phase::done);
    EXPECT_TRUE(model.extras().snapshots().isEmpty());
    EXPECT_TRUE(model.review().groups().isEmpty());
    EXPECT_TRUE(test::trashList().isEmpty());
    EXPECT_EQ(model.history().entries().size(), 1);
    EXPECT_EQ(model.history().entries().first().id, entry.id);
}
