// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"
#include "core/Trasher.h"
#include "features/developer/CatalogStore.h"
#include "features/developer/DevCatalog.h"
#include "platform/LinuxTrash.h"

#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tidora;
using tidora::test::TestHome;

// Read-only bits mean nothing to root, and CI runs as root: these clean-ups run in a child process
// that has become an ordinary user, so the permissions are really checked.

namespace {

using tidora::test::kNobody;
const QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions kReadOnlyDir =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

/// A Go module cache as the go command leaves it: downloaded files and the folders holding them
/// read-only, the cache's own top folders writable.
void goCache(TestHome& h)
{
    const QString v = QStringLiteral("go/pkg/mod/cache/download/golang.org/x/text/@v/");
    h.file(v + QStringLiteral("v0.14.0.zip"), 256 << 10);
    h.file(v + QStringLiteral("v0.14.0.mod"), QByteArray("module golang.org/x/text\n"));
    h.file(QStringLiteral("go/pkg/mod/cache/vcs/0a1b/HEAD"), QByteArray("ref: refs/heads/master\n"));
    h.file(QStringLiteral("go/pkg/mod/cache/lock"), QByteArray());
    QFile::setPermissions(h.path(v + QStringLiteral("v0.14.0.zip")), kReadOnly);
    QFile::setPermissions(h.path(v + QStringLiteral("v0.14.0.mod")), kReadOnly);
    QFile::setPermissions(h.path(v), kReadOnlyDir);
    QFile::setPermissions(h.path(QStringLiteral("go/pkg/mod/cache/download/golang.org/x/text")), kReadOnlyDir);
}

/// Every entry below `root` with its mode and size, to compare a tree before and after.
QStringList snapshot(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info(p);
        out << p.mid(root.size()) +
                   QStringLiteral(" %1 %2").arg(int(info.permissions()), 0, 16).arg(info.isDir() ? 0 : info.size());
    }
    out.sort();
    return out;
}

/// Hands the whole home to an ordinary user and becomes that user, for good.
bool becomeOrdinaryUser(const TestHome& h)
{
    const QByteArray cmd = "chown -R 65534:65534 " + QFile::encodeName(h.root());
    return std::system(cmd.constData()) == 0 && ::setgroups(0, nullptr) == 0 &&
           ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0;
}

/// The child's home, at a place the ordinary user can reach and the parent (whose process id names
/// it) removes afterwards: the child has given up the right to.
QString childHome(pid_t parent)
{
    return test::ordinaryUserRoot() + QStringLiteral("/as-user-%1").arg(parent);
}

/// Fails plainly when the ordinary user could not reach any home: its steps would all fail for a
/// reason that has nothing to do with the clean-up.
::testing::AssertionResult ordinaryUserCanReachAHome()
{
    QString why;
    if (test::ordinaryUserRoot(&why).isEmpty())
        return ::testing::AssertionFailure() << why.toStdString();
    return ::testing::AssertionSuccess();
}

void removeChildHome()
{
    const QString root = childHome(::getpid());
    const QByteArray cmd = "chmod -R u+rwX " + QFile::encodeName(root) + " 2>/dev/null";
    if (std::system(cmd.constData()) != 0) { /* best effort */
    }
    QDir(root).removeRecursively();
}

/// The Go entry of a scan of the real catalogue, with its measured targets.
std::optional<CatalogItem> scanGoEntry()
{
    CatalogStore store(std::nullopt, &DevCatalog::items);
    QCoro::waitFor(store.scan());
    for (const CatalogItem& item : store.items())
        if (item.path == QStringLiteral("~/go/pkg/mod/cache"))
            return item;
    return std::nullopt;
}

/// The clean-up and the way back, as an ordinary user; 0 when every step went as it should,
/// otherwise what went wrong on standard error.
int cleanAndPutBack()
{
    TestHome h(childHome(::getppid()), true);
    goCache(h);
    if (::getuid() == 0 && !becomeOrdinaryUser(h)) {
        QTextStream(stderr) << "could not become an ordinary user\n";
        return 2;
    }
    QTextStream err(stderr);
    const QString cache = h.path(QStringLiteral("go/pkg/mod/cache"));
    const QStringList before = snapshot(cache);
    const std::optional<CatalogItem> go = scanGoEntry();
    if (!go || go->targets.size() != 3 || !go->selected) {
        err << "the Go cache was not found with its three children\n";
        return 3;
    }
    QStringList paths;
    for (const CleanTarget& t : go->targets)
        paths << t.url;
    const TrashResult result = QCoro::waitFor(Trasher::recycle(paths));
    int status = 0;
    if (result.moved.size() != 3 || !result.failures.isEmpty()) {
        for (auto it = result.failures.begin(); it != result.failures.end(); ++it)
            err << "stayed: " << it.key() << ": " << it.value() << "\n";
        status = 4;
    }
    if (!QFileInfo(cache).isDir() || !QDir(cache).isEmpty()) {
        err << "the cache folder itself must stay, emptied\n";
        status = 5;
    }
    for (auto it = result.moved.begin(); it != result.moved.end(); ++it) {
        const TrashMove back = LinuxTrash::instance().putBack(it.value(), it.key());
        if (!back.ok()) {
            err << "not put back: " << it.key() << ": " << back.message << "\n";
            status = 6;
        }
    }
    if (snapshot(cache) != before) {
        err << "the cache came back different\n";
        status = 7;
    }
    return status;
}

/// A downloaded folder that is itself read-only cannot change its parent on Linux unless its owner
/// opens it first; the move must then be refused and reported, with nothing lost.
int readOnlyChildIsRefused()
{
    TestHome h(childHome(::getppid()), true);
    const QString locked = h.dir(QStringLiteral("go/pkg/mod/cache/download"));
    h.file(QStringLiteral("go/pkg/mod/cache/download/x.zip"), 8192);
    QFile::setPermissions(locked, kReadOnlyDir);
    if (::getuid() == 0 && !becomeOrdinaryUser(h))
        return 2;
    QTextStream err(stderr);
    const std::optional<CatalogItem> go = scanGoEntry();
    if (!go || go->targets.size() != 1)
        return 3;
    const TrashResult result = QCoro::waitFor(Trasher::recycle({go->targets[0].url}));
    int status = 0;
    if (!result.moved.isEmpty() || result.permissionDenied ||
        result.failures.value(locked) != L("접근 권한이 없어서 옮기지 못했어요")) {
        err << "moved " << result.moved.size() << ", failures " << result.failures.size() << "\n";
        status = 4;
    }
    if (!QFileInfo::exists(h.path(QStringLiteral("go/pkg/mod/cache/download/x.zip"))))
        status = 5;
    return status;
}

} // namespace

TEST(DevClean, ReadOnlyGoModuleCacheGoesToTheTrashAndComesBack)
{
    ASSERT_TRUE(ordinaryUserCanReachAHome());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(::_exit(cleanAndPutBack()), ::testing::ExitedWithCode(0), "");
    removeChildHome();
}

TEST(DevClean, AFolderThatCannotBeMovedStaysWithItsReason)
{
    ASSERT_TRUE(ordinaryUserCanReachAHome());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(::_exit(readOnlyChildIsRefused()), ::testing::ExitedWithCode(0), "");
    removeChildHome();
}
