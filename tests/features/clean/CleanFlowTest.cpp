// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/CleanRunHarness.h"
#include "support/LoadedHistory.h"

#include "core/FS.h"
#include "features/caches/CacheStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoroTask>
#include <gtest/gtest.h>

using namespace tidora;
using test::RunHarness;

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList listing(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A request as a pane would build it, a file that changes after the scan, a guarded path and an
// application with its own files; then the Trash, the history and the stores are checked, and
// everything is put back.
TEST(CleanFlow, RequestToTrashToHistoryAndBack)
{
    RunHarness h;
    test::TestHome& home = h.home;
    const QString big = home.dir(QStringLiteral("Library/Caches/com.example.big"));
    const QString nested = home.file(QStringLiteral("Library/Caches/com.example.big/sub/deeper/b"), QByteArray(9000, 'b'));
    home.file(QStringLiteral("Library/Caches/com.example.big/sub/a"), QByteArray(5000, 'a'));
    home.file(QStringLiteral("Library/Caches/com.example.big/.hidden"), QByteArray(10, 'h'));
    const QString photoKept = home.file(QStringLiteral("Documents/photo.jpg"), QByteArray(20000, 'p'));
    const QString photo = home.file(QStringLiteral("Downloads/photo.jpg"), QByteArray(20000, 'p'));
    const QString reportKept = home.file(QStringLiteral("Documents/report.pdf"), QByteArray(7000, 'r'));
    const QString report = home.file(QStringLiteral("Downloads/report.pdf"), QByteArray(7000, 'r'));
    const QString hosts = home.file(QStringLiteral(".ssh/known_hosts"));
    const QString app = home.app(QStringLiteral("Applications/Tool.app"), QStringLiteral("com.example.tool"));
    const QString support = home.dir(QStringLiteral("Library/Application Support/Tool"));
    home.file(QStringLiteral("Library/Application Support/Tool/state.db"), QByteArray(3000, 's'));

    CacheItem cached;
    cached.url = big;
    CacheItem other;
    other.url = home.dir(QStringLiteral("Library/Caches/com.example.stays"));
    h.model.caches().setItems({cached, other});
    h.model.setLastScan(QDateTime::currentDateTime());

    CleanTarget photoTarget = RunHarness::target(photo, 20000);
    photoTarget.sameContentAs = photoKept;
    CleanTarget reportTarget = RunHarness::target(report, 7000);
    reportTarget.sameContentAs = reportKept;
    CleanTarget supportTarget = RunHarness::target(support, 3000);
    supportTarget.dependsOn = app;
    const CleanRequest request = h.request({supportTarget, RunHarness::target(big, 14010),
                                            RunHarness::target(nested, 9000), photoTarget, reportTarget,
                                            RunHarness::target(hosts), RunHarness::target(app, 70000)});

    // The download is edited after the pane compared it; it keeps its size.
    {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(6999);
        f.write("X");
    }

    const auto run = h.runToEnd(request);

    // What moved, in the order it went: independents in request order, then the application's files.
    const QStringList movedOrder{big, photo, app, support};
    EXPECT_EQ(run->phase(), CleanRun::Phase::done(14010 + 20000 + 70000 + 3000, 2));
    EXPECT_EQ(run->failures(), (QList<CleanRun::Failure>{{QStringLiteral("report.pdf"), QStringLiteral("검토한 뒤 바뀌어서 그대로 뒀어요")},
                                                         {QStringLiteral("known_hosts"), QStringLiteral("Mac에 꼭 필요한 곳이라 그대로 뒀어요")}}));
    for (const QString& gone : movedOrder)
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString& stays : {photoKept, reportKept, report, hosts})
        EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();

    // The Trash holds exactly the moved items, each with its record.
    const QString trash = LinuxTrash::homeTrash();
    EXPECT_EQ(listing(trash + QStringLiteral("/files")),
              (QStringList{QStringLiteral("Tool"), QStringLiteral("Tool.app"), QStringLiteral("com.example.big"),
                           QStringLiteral("photo.jpg")}));
    EXPECT_EQ(listing(trash + QStringLiteral("/info")).size(), 4);

    // The history lists them, in memory and on disk.
    ASSERT_EQ(h.model.history().entries().size(), 1);
    const HistoryEntry entry = h.model.history().entries().first();
    QStringList originals;
    for (const TrashedFile& f : entry.files) {
        originals << f.original;
        EXPECT_EQ(LinuxTrash::originalPath(f.trashed), f.original);
        EXPECT_EQ(f.fileID, FS::fileNumber(f.trashed));
    }
    EXPECT_EQ(originals, movedOrder);
    HistoryStore::flushSaves();
    HistoryStore reread(h.model.history().url());
    EXPECT_EQ(test::loaded(reread).entries(), QList<HistoryEntry>{entry});

    // The request and the stores were told.
    const QSet<QString> cleaned(movedOrder.begin(), movedOrder.end());
    EXPECT_EQ(h.completed, QList<QSet<QString>>{cleaned});
    EXPECT_EQ(h.model.caches().items(), QList<CacheItem>{other});
    EXPECT_EQ(h.model.lastScan(), std::nullopt);
    EXPECT_EQ(run->pendingToast(), (CleanRun::PendingNotice{4, 107010, entry.id}));

    // Undo: every item goes back where it was, contents intact, and the Trash is empty again.
    const qint64 restoresBefore = h.model.restoreVersion();
    QCoro::waitFor(h.model.undo(entry.id));
    EXPECT_EQ(h.model.restoreVersion(), restoresBefore + 1);
    ASSERT_TRUE(h.model.toast());
    EXPECT_EQ(h.model.toast()->message, QStringLiteral("되돌렸어요. 원래 있던 자리로 옮겼어요"));
    for (const TrashedFile& f : entry.files)
        EXPECT_TRUE(QFileInfo::exists(f.original)) << f.original.toStdString();
    EXPECT_EQ(read(nested), QByteArray(9000, 'b'));
    EXPECT_EQ(read(photo), QByteArray(20000, 'p'));
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/Contents/Info.plist")));
    EXPECT_EQ(read(support + QStringLiteral("/state.db")), QByteArray(3000, 's'));
    EXPECT_TRUE(listing(trash + QStringLiteral("/files")).isEmpty());
    EXPECT_TRUE(listing(trash + QStringLiteral("/info")).isEmpty());
}
