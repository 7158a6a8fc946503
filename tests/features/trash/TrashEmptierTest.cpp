// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashEmptier.h"
#include "features/trash/TrashStore.h"

#include "TrashFixture.h"
#include "support/ChildProcess.h"
#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace tidora;
using test::TestHome;

namespace {

using test::kNobody;

// System makes QDir list broken links as well, so a dangling link left behind would be seen. A
// folder that does not exist also gives an empty list.
QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void setMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Runs `body` in a forked child (its own limits and mounts stay there) and returns what it wrote,
// or "exit N" when it did not end normally.
QByteArray inChild(const std::function<QByteArray()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    // The child works on a copy of the test's memory, so nothing the body changes there reaches
    // the parent; the bytes in the pipe are its only answer.
    if (pid == 0) {
        ::close(pipeFds[0]);
        const QByteArray out = body();
        // _exit ends the child without running destructors or exit handlers. A normal return would
        // go on with the test in a second process and clear away the parent's home.
        const ssize_t written = ::write(pipeFds[1], out.constData(), size_t(out.size()));
        ::_exit(written == out.size() ? 0 : 3);
    }
    ::close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    // Read to the end before waiting: a long answer fills the pipe, and the child would then block
    // in write() while the parent waited for it to exit. The loop ends because the parent has
    // closed its own writing end.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The number is the raw wait status, not the exit code: a child that left with 3 shows up as
    // "exit 768".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "exit " + QByteArray::number(status);
    return out;
}

// Empties `folders` as an ordinary user would: as root (which ignores permissions) the emptier runs
// in a child that has dropped to "nobody", over a fixture handed to that user.
TrashEmptier::Report emptyAsUser(const QStringList& folders)
{
    if (::geteuid() != 0)
        return TrashEmptier::empty(folders);
    const QByteArray out = inChild([&folders]() -> QByteArray {
        // Groups go first and the user last, because after setuid() the process no longer has the
        // right to change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return "exit cannot drop privileges";
        const TrashEmptier::Report report = TrashEmptier::empty(folders);
        // The first line is the count and each further line one failure, which the parent takes
        // apart again below.
        return QByteArray(QByteArray::number(report.removed) + '\n' + report.failures.join(u'\n').toUtf8());
    });
    // Both the child's own message and the one inChild() makes for a bad end begin with "exit", so
    // one check finds either.
    EXPECT_FALSE(out.startsWith("exit")) << out.constData();
    TrashEmptier::Report report;
    QList<QByteArray> lines = out.split('\n');
    report.removed = lines.takeFirst().toInt();
    // Without failures the answer is like "6\n", which splits into "6" and an empty piece; the
    // empty piece is not a failure.
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            report.failures << QString::fromUtf8(line);
    return report;
}

// Kilobytes of a line of /proc/self/status such as "VmRSS".
qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon belongs to the match, so a longer key with the same beginning is not taken.
    // "VmRSS:   1234 kB" is cut after the colon, trimmed and split at the space, which leaves
    // 1234.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(QByteArray(key) + ':')))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// RLIMIT_NOFILE bounds the number a new descriptor may get, not how many are open, so the limit in
// the deep tree test has to start from the highest one.
int highestOpenFd()
{
    int highest = 0;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
        highest = std::max(highest, name.toInt());
    return highest;
}

} // namespace

TEST(TrashEmptier, EmptiesEveryTrashWithoutFollowingLinksAndOpensReadOnlyFolders)
{
    TestHome home{TestHome::ForOrdinaryUser{}};
    const QString t = test::homeTrashRel();
    // A Go module cache: folders and files without write permission, one folder even unreadable.
    test::trashFile(home, t, QStringLiteral("gomod"), 0);
    // trashFile() makes an item together with its record. Removing only the item and putting a
    // folder or link under the same name leaves an entry whose record still fits.
    QFile::remove(home.path(t + QStringLiteral("/files/gomod")));
    home.file(t + QStringLiteral("/files/gomod/pkg/mod/x@v1.2.3/a.go"), 5000);
    home.file(t + QStringLiteral("/files/gomod/pkg/mod/x@v1.2.3/sub/b.go"), 5000);
    home.file(t + QStringLiteral("/files/gomod/pkg/locked/c"), 100);
    test::trashFile(home, t, QStringLiteral("plain.txt"), 4096);
    test::trashFile(home, t, QStringLiteral("dangling"), 0);
    QFile::remove(home.path(t + QStringLiteral("/files/dangling")));
    home.symlink(t + QStringLiteral("/files/dangling"), home.path(QStringLiteral("nowhere/at/all")));
    test::trashFile(home, t, QStringLiteral("outlink"), 0);
    QFile::remove(home.path(t + QStringLiteral("/files/outlink")));
    home.file(QStringLiteral("outside/keep.txt"), 4096);
    home.symlink(t + QStringLiteral("/files/outlink"), home.path(QStringLiteral("outside")));
    home.file(t + QStringLiteral("/info/ghost.trashinfo"), QByteArray("[Trash Info]\nPath=/ghost\n"));

    // This user's Trash on another volume, and a hostile one whose files/ is a link out of it.
    const QString vol = QStringLiteral("vol/.Trash-") + test::uid();
    test::trashFile(home, vol, QStringLiteral("v.bin"), 9000);
    // This item has no record, so emptying must go by what lies in files/ and not by the records
    // alone.
    home.file(vol + QStringLiteral("/files/folder/inside"), 3000);
    const QString hostile = QStringLiteral("vol2/.Trash-") + test::uid();
    home.file(QStringLiteral("outside2/precious"), 4096);
    home.dir(hostile + QStringLiteral("/info"));
    home.symlink(hostile + QStringLiteral("/files"), home.path(QStringLiteral("outside2")));

    QStringList folders =
        test::FixtureTrash({home.path(QStringLiteral("vol")), home.path(QStringLiteral("vol2"))}).folders();
    // The home Trash and one on each volume; the folder of another user is added by hand further
    // down.
    ASSERT_EQ(folders.size(), 3);

    const bool root = ::geteuid() == 0;
    if (root) {
        // -h changes the links themselves; without it chown would follow them to their targets.
        // Whatever is created after this call still belongs to root.
        ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("-h"),
                                                              QStringLiteral("65534:65534"), home.root()}),
                  0);
        // A Trash folder of someone else's where this user's would be: left alone, not even a failure.
        test::trashFile(home, QStringLiteral("vol3/.Trash-") + test::uid(), QStringLiteral("theirs"), 100);
        folders << home.path(QStringLiteral("vol3/.Trash-") + test::uid());
        // An item inside a folder of someone else's, which this user may not change: it must stay.
        test::trashFile(home, t, QStringLiteral("stuck"), 0);
        QFile::remove(home.path(t + QStringLiteral("/files/stuck")));
        // files/ was handed over but stuck/ was not, so the user may not take inner out of it, and
        // a folder with content cannot be removed either.
        home.file(t + QStringLiteral("/files/stuck/inner"), 100);
    }
    for (const char* rel : {"/files/gomod/pkg/mod/x@v1.2.3/a.go", "/files/gomod/pkg/mod/x@v1.2.3/sub/b.go"})
        setMode(home.path(t + QLatin1String(rel)), 0444);
    // The modes come last, since an ordinary user could add nothing to a folder at 0555. Such a
    // folder can be listed and entered, but nothing in it can be deleted until it is made
    // writable.
    for (const char* rel : {"/files/gomod/pkg/mod/x@v1.2.3/sub", "/files/gomod/pkg/mod/x@v1.2.3",
                            "/files/gomod/pkg/mod", "/files/gomod/pkg", "/files/gomod"})
        setMode(home.path(t + QLatin1String(rel)), 0555);
    // With no permissions at all, this folder cannot even be listed before its owner changes the
    // mode.
    setMode(home.path(t + QStringLiteral("/files/gomod/pkg/locked")), 0);

    const TrashEmptier::Report report = emptyAsUser(folders);

    // Only root can set up the item that has to stay, so without root the Trash ends up empty.
    const QStringList leftFiles = root ? QStringList{QStringLiteral("stuck")} : QStringList{};
    EXPECT_EQ(namesIn(home.path(t + QStringLiteral("/files"))), leftFiles);
    EXPECT_EQ(namesIn(home.path(t + QStringLiteral("/info"))),
              root ? QStringList{QStringLiteral("stuck.trashinfo")} : QStringList{})
        << "records go with their items, and records without an item go too";
    EXPECT_TRUE(namesIn(home.path(vol + QStringLiteral("/files"))).isEmpty());
    EXPECT_TRUE(namesIn(home.path(vol + QStringLiteral("/info"))).isEmpty());
    // An empty list could also mean that the folder is gone, so its presence is checked
    // separately.
    EXPECT_TRUE(QFileInfo(home.path(vol + QStringLiteral("/files"))).isDir()) << "the Trash itself stays";

    EXPECT_EQ(namesIn(home.path(QStringLiteral("outside"))), QStringList{QStringLiteral("keep.txt")});
    EXPECT_EQ(namesIn(home.path(QStringLiteral("outside2"))), QStringList{QStringLiteral("precious")});
    // The dangling link must go as a link, without its target being created or looked for.
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("nowhere"))));
    if (root) {
        EXPECT_TRUE(QFileInfo::exists(
            home.path(QStringLiteral("vol3/.Trash-") + test::uid() + QStringLiteral("/files/theirs"))));
    }

    // Items at the top of files/ count, whatever they hold: gomod, plain.txt, dangling and outlink
    // at home, v.bin and folder on the volume. The lone ghost record is not counted, nor is stuck,
    // which stayed.
    EXPECT_EQ(report.removed, 6);
    // Failures come in the order of the folders, home first, which is why the stuck file is put in
    // front. The path named is the file that could not be removed, not the item around it.
    QStringList expected{home.path(hostile + QStringLiteral("/files"))};
    if (root)
        expected.prepend(home.path(t + QStringLiteral("/files/stuck/inner")));
    ASSERT_EQ(report.failures.size(), expected.size()) << report.failures.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(report.failures[i].startsWith(expected[i] + QStringLiteral(": ")))
            << report.failures[i].toStdString();
}

TEST(TrashEmptier, TheStoreReportsSuccessOrWhatStayed)
{
    TestHome home;
    const QString t = test::homeTrashRel();
    test::trashFile(home, t, QStringLiteral("a"), 4096);
    const test::FixtureTrash clean;
    TrashStore store;
    store.setTrash(&clean);
    auto emptying = store.empty();
    // A default outcome stands for success. waitFor() runs the event loop until the emptying has
    // finished.
    EXPECT_EQ(QCoro::waitFor(emptying), TrashStore::EmptyOutcome{});
    EXPECT_TRUE(namesIn(home.path(t + QStringLiteral("/files"))).isEmpty());

    // Two Trash folders whose files/ lead elsewhere: the first reason, then how many more.
    for (const char* v : {"v1", "v2"}) {
        home.dir(QLatin1String(v) + QStringLiteral("/.Trash-") + test::uid() + QStringLiteral("/info"));
        home.symlink(QLatin1String(v) + QStringLiteral("/.Trash-") + test::uid() + QStringLiteral("/files"),
                     home.path(QStringLiteral("elsewhere")));
    }
    home.file(QStringLiteral("elsewhere/x"), 10);
    // The home Trash is in this list too, but it is empty by now and adds no failure.
    const test::FixtureTrash hostile({home.path(QStringLiteral("v1")), home.path(QStringLiteral("v2"))});
    store.setTrash(&hostile);
    auto failing = store.empty();
    const TrashStore::EmptyOutcome outcome = QCoro::waitFor(failing);
    EXPECT_EQ(outcome.kind, TrashStore::EmptyOutcome::Kind::failed);
    const QStringList lines = outcome.message.split(u'\n');
    // Two failures make two lines: the first reason in full, then the number of the others, 2 - 1
    // = 1.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].startsWith(home.path(QStringLiteral("v1/.Trash-") + test::uid() + QStringLiteral("/files: "))));
    EXPECT_EQ(lines[1], QStringLiteral("외 1개"));
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("elsewhere/x"))));
}

// A trashed tree thousands of folders deep with the longest names: emptying holds a few dozen folders open
// at most, and its memory does not grow with depth times name length.
TEST(TrashEmptier, DeepTreesTakeBoundedHandlesAndMemory)
{
    TestHome home;
    const QString t = test::homeTrashRel();
    test::trashFile(home, t, QStringLiteral("deep"), 0);
    const QString deep = home.path(t + QStringLiteral("/files/deep"));
    QFile::remove(deep);
    home.dir(t + QStringLiteral("/files/deep"));
    // 250 bytes, close to the 255 Linux file systems usually allow for one name.
    const QByteArray longName(250, 'n');
    int fd = ::open(QFile::encodeName(deep).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < 2500; ++level) {
        // Made relative to the open parent, because the whole path would reach about 2500 * 251 =
        // 627500 bytes and the system takes paths of at most 4096.
        ASSERT_EQ(::mkdirat(fd, longName.constData(), 0700), 0) << level;
        // Levels 0, 1000 and 2000 get a file beside the folder, so there is something to delete at
        // several depths.
        if (level % 1000 == 0)
            ::close(::openat(fd, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        // The next folder is opened before the current one is closed, since that handle is the
        // only way to reach it. No more than two stay open while building.
        const int next = ::openat(fd, longName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    ::close(fd);
    const QStringList folders = test::FixtureTrash().folders();

    const QByteArray out = inChild([&folders]() -> QByteArray {
        // Leaves room for about 64 more handles than are open now. Holding one for each of the
        // 2500 levels would fail early.
        const rlim_t handles = rlim_t(highestOpenFd() + 64);
        const struct rlimit limit {
            handles, handles
        };
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return QByteArray("no limit");
        const qint64 before = statusKb("VmRSS");
        const TrashEmptier::Report report = TrashEmptier::empty(folders);
        // VmHWM is the highest resident size so far, so memory that was taken and given back
        // during the emptying counts as well.
        return QByteArray(QByteArray::number(report.removed) + ' ' + QByteArray::number(statusKb("VmHWM") - before) +
                          '\n' + report.failures.join(u'\n').toUtf8());
    });
    const QList<QByteArray> lines = out.split('\n');
    const QList<QByteArray> figures = lines.value(0).split(' ');
    ASSERT_EQ(figures.size(), 2) << out.left(2000).constData();
    // The whole tree is one item in files/.
    EXPECT_EQ(figures[0].toInt(), 1) << out.left(2000).constData();
    // The bound is 32 MB. Keeping the full path of every level would take about 251 * 2500 * 2501
    // / 2 bytes, some 785 MB.
    EXPECT_LT(figures[1].toLongLong(), 32 * 1024) << "kilobytes grown while emptying";
    EXPECT_TRUE(namesIn(home.path(t + QStringLiteral("/files"))).isEmpty());
    EXPECT_TRUE(namesIn(home.path(t + QStringLiteral("/info"))).isEmpty());
}

// A folder deeper than the emptier holds open is moved up to its item's top and emptied from there,
// which takes write permission on the folder. A read-only one of the user's own (a Go module cache) is
// given it and goes; one another user owns cannot be given it and stays, the reason said with it.
TEST(TrashEmptier, FoldersTooDeepToHoldOpenMoveUpWhenTheirPermissionsCanBeGivenBack)
{
    const bool root = ::geteuid() == 0;
    // Both cases build the same tree and differ only in who owns the folder at level 48.
    const struct {
        const char* what;
        bool othersFolder;
    } cases[] = {{"read-only folders of the user's own", false}, {"a folder another user owns", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.othersFolder && !root)
            continue; // only root makes a folder another user's
        TestHome home{TestHome::ForOrdinaryUser{}};
        const QString t = test::homeTrashRel();
        test::trashFile(home, t, QStringLiteral("deep"), 0);
        QFile::remove(home.path(t + QStringLiteral("/files/deep")));
        // Far deeper than the emptier holds open: the lower folders are moved up.
        QStringList levels{t + QStringLiteral("/files/deep")};
        // levels[0] is the item and levels[i] ends in d followed by i, so an index is also the
        // depth below the item.
        for (int i = 1; i <= 80; ++i)
            levels << levels.last() + QStringLiteral("/d%1").arg(i);
        home.file(levels.last() + QStringLiteral("/module.go"), 100);
        const QStringList folders = test::FixtureTrash().folders();
        if (root)
            test::giveToNobody(home.root());
        // The first folder the emptier moves up: it holds 48 open, the item's own among them.
        const QString others = home.path(levels.at(48));
        // The item and d1 to d47 are the 48 folders held open, so d48 at index 48 is the first to
        // be moved. Giving it to root means the emptying user can neither write to it nor change
        // its mode.
        if (c.othersFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 0, 0), 0);
        }
        // Starts above the first moved folder, so d47 is read-only as well: taking d48 out needs
        // write permission on d47, the folder it leaves.
        for (qsizetype i = levels.size() - 1; i >= 40; --i)
            setMode(home.path(levels.at(i)), 0555);

        const TrashEmptier::Report report = emptyAsUser(folders);

        if (!c.othersFolder) {
            EXPECT_EQ(report.removed, 1);
            EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'\n').toStdString();
            EXPECT_TRUE(namesIn(home.path(t + QStringLiteral("/files"))).isEmpty());
            continue;
        }
        // An item that could not be removed entirely does not count as removed.
        EXPECT_EQ(report.removed, 0);
        // One failure for the folder that refused, and none for the 48 above it that stay only
        // because it does.
        ASSERT_EQ(report.failures.size(), 1) << report.failures.join(u'\n').toStdString();
        // Changing the mode of a folder one does not own gives EPERM, and that is the reason
        // passed on, not the one from the failed move.
        EXPECT_TRUE(
            report.failures[0].endsWith(QStringLiteral("/d47/d48: ") + QString::fromLocal8Bit(std::strerror(EPERM))))
            << report.failures[0].toStdString();
        EXPECT_TRUE(QFileInfo::exists(others + QStringLiteral("/d49"))) << "the other user's folder keeps its content";
        // The record stays as long as its item does, so what is left is still a complete Trash
        // entry.
        EXPECT_EQ(namesIn(home.path(t + QStringLiteral("/info"))), QStringList{QStringLiteral("deep.trashinfo")});
        ::chown(QFile::encodeName(others).constData(), kNobody, kNobody);
    }
}

// A trashed folder with another volume mounted inside it (a disk, or a folder bound from elsewhere):
// emptying stops at the mount as rm --one-file-system does, so the mounted files survive, and says so.
TEST(TrashEmptier, NeverCrossesIntoAnotherVolume)
{
    TestHome home;
    const QString t = test::homeTrashRel();
    test::trashFile(home, t, QStringLiteral("sync"), 0);
    QFile::remove(home.path(t + QStringLiteral("/files/sync")));
    home.file(t + QStringLiteral("/files/sync/own.txt"), 100);
    const QString disk = home.dir(t + QStringLiteral("/files/sync/disk"));
    // The bound folder comes from the same file system as the Trash, so its device number is no
    // different. Comparing device numbers finds the tmpfs disk but not this mount.
    const QString bound = home.dir(t + QStringLiteral("/files/sync/deeper/bound"));
    const QString precious = home.file(QStringLiteral("Documents/precious.txt"), 100);
    test::trashFile(home, t, QStringLiteral("plain.txt"), 100);
    const QString cache = home.dir(QStringLiteral("Library/Caches/com.example.sync"));
    const QString cacheDisk = home.dir(QStringLiteral("Library/Caches/com.example.sync/disk"));
    const QStringList folders = test::FixtureTrash().folders();

    const QByteArray out = inChild([&]() -> QByteArray {
        // The child gets its own list of mounts, and making it private keeps the mounts below from
        // spreading to the rest of the machine. Both have to come before the first mount;
        // everything mounted here disappears with the child.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tidora-test", QFile::encodeName(disk).constData(), "tmpfs", 0, nullptr) != 0 ||
            ::mount("tidora-test", QFile::encodeName(cacheDisk).constData(), "tmpfs", 0, nullptr) != 0 ||
            ::mount(QFile::encodeName(home.path(QStringLiteral("Documents"))).constData(),
                    QFile::encodeName(bound).constData(), nullptr, MS_BIND, nullptr) != 0)
            return QByteArray("cannot mount");
        // Written after mounting, so it lies on the tmpfs and not in the folder beneath. The
        // parent never sees this file, so the child has to check it.
        QFile onDisk(disk + QStringLiteral("/on-disk.txt"));
        if (!onDisk.open(QIODevice::WriteOnly) || onDisk.write("x") != 1)
            return QByteArray("cannot write the disk");
        onDisk.close();
        // Nor does a folder holding a mount point go into the Trash in the first place.
        if (LinuxTrash::instance().put(cache).kind != TrashMove::Kind::holdsMount)
            return QByteArray("a folder holding a mount point was moved");
        const TrashEmptier::Report report = TrashEmptier::empty(folders);
        // The removed count, then 1 or 0 for the file on the disk, then one failure per line.
        return QByteArray(QByteArray::number(report.removed) + '\n' +
                          QByteArray(QFileInfo::exists(onDisk.fileName()) ? "1" : "0") + '\n' +
                          report.failures.join(u'\n').toUtf8());
    });
    if (out == "cannot mount")
        GTEST_SKIP() << "this machine lets no test mount a file system";
    const QList<QByteArray> lines = out.split('\n');
    // Two figures and a failure for each of the two mounts make four lines. The child's other
    // messages are a single line and stop the test here with their text.
    ASSERT_GE(lines.size(), 4) << out.constData();
    EXPECT_EQ(lines[0], "1") << "the plain item went; the one holding the mounts stayed";
    EXPECT_EQ(lines[1], "1") << "the mounted disk kept its file";
    EXPECT_TRUE(QFileInfo::exists(precious)) << "the bound folder kept its file";
    const QByteArray failures = lines.mid(2).join('\n');
    EXPECT_TRUE(failures.contains(QByteArray(QFile::encodeName(disk) + ": "))) << failures.constData();
    EXPECT_TRUE(failures.contains(QByteArray(QFile::encodeName(bound) + ": "))) << failures.constData();
    // The item as a whole stays, but what lies outside the mounts is deleted all the same.
    EXPECT_FALSE(QFileInfo::exists(home.path(t + QStringLiteral("/files/sync/own.txt"))));
    EXPECT_FALSE(QFileInfo::exists(home.path(t + QStringLiteral("/files/plain.txt"))));
}
