// SPDX-License-Identifier: GPL-3.0-or-later
// Real mounts, not a made-up mount table: the test binary starts itself again in a user and mount
// namespace of its own (unshare -rm), mounts a file system there and runs the real clean-up and the
// real emptier against it.

#include "features/clean/CleanRun.h"
#include "features/trash/TrashEmptier.h"

#include "TrashFixture.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/mount.h>

using namespace tidora;
using test::TestHome;

namespace {

const QString kTrashFolder = QStringLiteral(".local/share/Trash/files/sync");
const QString kCacheFolder = QStringLiteral("Library/Caches/com.example.sync");

QCoro::Task<> waitNotAtAll(std::chrono::milliseconds)
{
    co_return;
}

// Runs in the namespace, on the home the parent made: mounts a file system inside a trashed folder
// and inside a cache folder, asks a clean-up to move that cache folder and a plain cache file, then
// empties the Trash. Prints "left NAME: REASON" for each target the clean-up kept, "kept" when the
// file on the mounted disk survived, and "failure …" for each part the emptier could not remove.
int mountsInTheWay(const QStringList& args)
{
    TestHome home(args.value(0), true);
    const QString disk = home.path(kTrashFolder + QStringLiteral("/disk"));
    for (const QString& point : {disk, home.path(kCacheFolder + QStringLiteral("/disk"))}) {
        if (::mount("tidora-test", QFile::encodeName(point).constData(), "tmpfs", 0, nullptr) != 0) {
            std::fprintf(stderr, "cannot mount on %s: %s\n", qPrintable(point), std::strerror(errno));
            return 3;
        }
    }
    QFile onDisk(disk + QStringLiteral("/on-disk.txt"));
    if (!onDisk.open(QIODevice::WriteOnly) || onDisk.write("x") != 1)
        return 4;
    onDisk.close();

    CleanRequest request;
    for (const QString& rel : {kCacheFolder, QStringLiteral("Library/Caches/plain.bin")})
        request.targets << CleanTarget{home.path(rel), 4096, std::nullopt, std::nullopt, std::nullopt};
    request.historyTitle = QStringLiteral("Caches");
    CleanRun::Environment env;
    env.wait = &waitNotAtAll;
    const auto run = std::make_shared<CleanRun>(request, nullptr, env);
    QCoro::waitFor(run->run());

    QTextStream out(stdout);
    for (const CleanRun::Failure& f : run->failures())
        out << "left " << f.name << ": " << f.reason << '\n';
    const TrashEmptier::Report report = TrashEmptier::empty(test::FixtureTrash().folders());
    if (QFileInfo::exists(onDisk.fileName()))
        out << "kept\n";
    for (const QString& failure : report.failures)
        out << "failure " << failure << '\n';
    return 0;
}
const test::ChildRegistration inTheWay("mounts-in-the-way", &mountsInTheWay);

} // namespace

// Another volume mounted inside a trashed folder survives emptying, which says it could not remove
// that part; a clean-up asked to move a folder holding a mount point leaves it, with the reason.
TEST(RealMount, EmptierStopsAtItAndCleanUpRefusesToMoveIt)
{
    if (!test::ownMountsAvailable())
        GTEST_SKIP() << "unshare -rm cannot make a user and mount namespace here (user namespaces are "
                        "forbidden), so no test can mount a file system";
    TestHome home;
    const QString t = test::homeTrashRel();
    test::trashFile(home, t, QStringLiteral("sync"), 0);
    QFile::remove(home.path(kTrashFolder));
    const QString own = home.file(kTrashFolder + QStringLiteral("/own.txt"), 100);
    const QString disk = home.dir(kTrashFolder + QStringLiteral("/disk"));
    const QString plainTrashed = test::trashFile(home, t, QStringLiteral("plain.txt"), 100);
    const QString cache = home.dir(kCacheFolder);
    home.dir(kCacheFolder + QStringLiteral("/disk"));
    const QString cacheFile = home.file(kCacheFolder + QStringLiteral("/data"), 100);
    const QString plainCache = home.file(QStringLiteral("Library/Caches/plain.bin"), 4096);

    QByteArray out;
    QString errors;
    ASSERT_EQ(test::runChildWithOwnMounts("mounts-in-the-way", {home.root()}, &out, &errors), 0)
        << errors.toStdString();
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);

    QStringList left;
    std::copy_if(lines.cbegin(), lines.cend(), std::back_inserter(left),
                 [](const QString& l) { return l.startsWith(QStringLiteral("left ")); });
    EXPECT_EQ(left.join(u'\n').toStdString(), "left com.example.sync: 다른 볼륨이 연결된 폴더라 옮기지 않았어요");
    EXPECT_TRUE(QFileInfo::exists(cacheFile)) << "the folder holding a mount point stayed whole";
    EXPECT_FALSE(QFileInfo::exists(plainCache)) << "the plain file was moved (and then emptied)";

    EXPECT_TRUE(lines.contains(QStringLiteral("kept"))) << "the file on the mounted disk survived emptying";
    const QString diskFailure = QStringLiteral("failure ") + disk + QStringLiteral(": ");
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(diskFailure); }))
        << "the emptier says it could not empty the mounted part:\n"
        << out.constData();
    EXPECT_TRUE(QFileInfo::exists(disk)) << "the mount point itself stays";
    EXPECT_FALSE(QFileInfo::exists(own)) << "the rest of the trashed folder went";
    EXPECT_FALSE(QFileInfo::exists(plainTrashed));
    EXPECT_TRUE(QFileInfo::exists(cache));
}
