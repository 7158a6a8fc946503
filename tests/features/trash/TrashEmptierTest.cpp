#include "features/trash/TrashEmptier.h"
#include "features/trash/TrashStore.h"

#include "TrashFixture.h"
#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace tidora;
using test::TestHome;

namespace {

using test::kNobody;

QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void setMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Empties `folders` as an ordinary user would: as root (which ignores permissions) the emptier runs
// in a child that has dropped to "nobody", over a fixture handed to that user.
TrashEmptier::Report emptyAsUser(const QStringList& folders)
{
    if (::geteuid() != 0)
        return TrashEmptier::empty(folders);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const TrashEmptier::Report report = TrashEmptier::empty(folders);
        const QByteArray out = QByteArray::number(report.removed) + '\n' + report.failures.join(u'\n').toUtf8();
        const ssize_t written = ::write(pipeFds[1], out.constData(), size_t(out.size()));
        ::_exit(written == out.size() ? 0 : 3);
    }
    ::close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    TrashEmptier::Report report;
    QList<QByteArray> lines = out.split('\n');
    report.removed = lines.takeFirst().toInt();
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            report.failures << QString::fromUtf8(line);
    return report;
}

} // namespace

TEST(TrashEmptier, EmptiesEveryTrashWithoutFollowingLinksAndOpensReadOnlyFolders)
{
    TestHome home{TestHome::ForOrdinaryUser{}};
    const QString t = test::homeTrashRel();
    // A Go module cache: folders and files without write permission, one folder even unreadable.
    test::trashFile(home, t, QStringLiteral("gomod"), 0);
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
    home.file(vol + QStringLiteral("/files/folder/inside"), 3000);
    const QString hostile = QStringLiteral("vol2/.Trash-") + test::uid();
    home.file(QStringLiteral("outside2/precious"), 4096);
    home.dir(hostile + QStringLiteral("/info"));
    home.symlink(hostile + QStringLiteral("/files"), home.path(QStringLiteral("outside2")));

    QStringList folders =
        test::FixtureTrash({home.path(QStringLiteral("vol")), home.path(QStringLiteral("vol2"))}).folders();
    ASSERT_EQ(folders.size(), 3);

    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("-h"),
                                                              QStringLiteral("65534:65534"), home.root()}),
                  0);
        // A Trash folder of someone else's where this user's would be: left alone, not even a failure.
        test::trashFile(home, QStringLiteral("vol3/.Trash-") + test::uid(), QStringLiteral("theirs"), 100);
        folders << home.path(QStringLiteral("vol3/.Trash-") + test::uid());
        // An item inside a folder of someone else's, which this user may not change: it must stay.
        test::trashFile(home, t, QStringLiteral("stuck"), 0);
        QFile::remove(home.path(t + QStringLiteral("/files/stuck")));
        home.file(t + QStringLiteral("/files/stuck/inner"), 100);
    }
    for (const char* rel : {"/files/gomod/pkg/mod/x@v1.2.3/a.go", "/files/gomod/pkg/mod/x@v1.2.3/sub/b.go"})
        setMode(home.path(t + QLatin1String(rel)), 0444);
    for (const char* rel : {"/files/gomod/pkg/mod/x@v1.2.3/sub", "/files/gomod/pkg/mod/x@v1.2.3",
                            "/files/gomod/pkg/mod", "/files/gomod/pkg", "/files/gomod"})
        setMode(home.path(t + QLatin1String(rel)), 0555);
    setMode(home.path(t + QStringLiteral("/files/gomod/pkg/locked")), 0);

    const TrashEmptier::Report report = emptyAsUser(folders);

    const QStringList leftFiles = root ? QStringList{QStringLiteral("stuck")} : QStringList{};
    EXPECT_EQ(namesIn(home.path(t + QStringLiteral("/files"))), leftFiles);
    EXPECT_EQ(namesIn(home.path(t + QStringLiteral("/info"))),
              root ? QStringList{QStringLiteral("stuck.trashinfo")} : QStringList{})
        << "records go with their items, and records without an item go too";
    EXPECT_TRUE(namesIn(home.path(vol + QStringLiteral("/files"))).isEmpty());
    EXPECT_TRUE(namesIn(home.path(vol + QStringLiteral("/info"))).isEmpty());
    EXPECT_TRUE(QFileInfo(home.path(vol + QStringLiteral("/files"))).isDir()) << "the Trash itself stays";

    EXPECT_EQ(namesIn(home.path(QStringLiteral("outside"))), QStringList{QStringLiteral("keep.txt")});
    EXPECT_EQ(namesIn(home.path(QStringLiteral("outside2"))), QStringList{QStringLiteral("precious")});
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("nowhere"))));
    if (root) {
        EXPECT_TRUE(QFileInfo::exists(
            home.path(QStringLiteral("vol3/.Trash-") + test::uid() + QStringLiteral("/files/theirs"))));
    }

    EXPECT_EQ(report.removed, 6);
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
    EXPECT_EQ(QCoro::waitFor(emptying), TrashStore::EmptyOutcome{});
    EXPECT_TRUE(namesIn(home.path(t + QStringLiteral("/files"))).isEmpty());

    // Two Trash folders whose files/ lead elsewhere: the first reason, then how many more.
    for (const char* v : {"v1", "v2"}) {
        home.dir(QLatin1String(v) + QStringLiteral("/.Trash-") + test::uid() + QStringLiteral("/info"));
        home.symlink(QLatin1String(v) + QStringLiteral("/.Trash-") + test::uid() + QStringLiteral("/files"),
                     home.path(QStringLiteral("elsewhere")));
    }
    home.file(QStringLiteral("elsewhere/x"), 10);
    const test::FixtureTrash hostile({home.path(QStringLiteral("v1")), home.path(QStringLiteral("v2"))});
    store.setTrash(&hostile);
    auto failing = store.empty();
    const TrashStore::EmptyOutcome outcome = QCoro::waitFor(failing);
    EXPECT_EQ(outcome.kind, TrashStore::EmptyOutcome::Kind::failed);
    const QStringList lines = outcome.message.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(
        lines[0].startsWith(home.path(QStringLiteral("v1/.Trash-") + test::uid() + QStringLiteral("/files: "))));
    EXPECT_EQ(lines[1], QStringLiteral("외 1개"));
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("elsewhere/x"))));
}
