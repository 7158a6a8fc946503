// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"

#include "support/ChildProcess.h"
#include "support/LoadedHistory.h"
#include "support/OrdinaryUser.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;

namespace {

// Changes made to the home between the review and the confirmation. Each is a rename away and a new
// item under the old name, as someone who may write the folder can do it at any time.
//   link REL TO   the folder REL becomes a link to the home's TO
//   file REL -    REL (a folder or a file) becomes a new file
//   put REL TEXT  a new file REL with TEXT, its folders made
void change(const QString& root, const QStringList& ops)
{
    for (qsizetype i = 0; i + 2 < ops.size(); i += 3) {
        const QString op = ops.at(i);
        const QString path = root + QLatin1Char('/') + ops.at(i + 1);
        const QString arg = ops.at(i + 2);
        if (op == QLatin1String("put")) {
            QDir().mkpath(QFileInfo(path).path());
        } else if (!QFile::rename(path, path + QStringLiteral(".old"))) {
            std::fprintf(stderr, "cannot move %s aside\n", qPrintable(path));
            std::exit(2);
        }
        const bool made = op == QLatin1String("link") ? QFile::link(root + QLatin1Char('/') + arg, path) : [&] {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(op == QLatin1String("put") ? arg.toUtf8() : "replaced") > 0;
        }();
        if (!made) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
            std::exit(2);
        }
    }
}

// As the other user: the home's root, then the changes.
int changeAsOther(const QStringList& args)
{
    change(args.value(0), args.mid(1));
    return 0;
}
const test::ChildRegistration other("change-as-other-user", &changeAsOther);

// The real Trash, which also sees the home's "disk" folder as a volume of its own.
class DiskTrash final : public LinuxTrash {
public:
    explicit DiskTrash(QString point) : m_point(std::move(point)) {}

protected:
    QList<Mounts::Mount> mounts() const override
    {
        QList<Mounts::Mount> table = LinuxTrash::mounts();
        table.append({QFile::encodeName(m_point), "ext4"});
        return table;
    }

private:
    QString m_point;
};

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QCoro::Task<> noWait(std::chrono::milliseconds)
{
    co_return;
}

} // namespace

// A cache folder others may write holds the other user's files, which the review listed. While the
// confirmation sheet is open that user swaps what lies on the way; the user's own links are another
// matter. Only the item the review saw may move: nothing of the user's reached through the other
// user's link, nothing that took the reviewed item's place, and the user's own link keeps working.
TEST(CleanSwap, OnlyTheReviewedItemMovesWhateverIsSwappedBeforeTheConfirmation)
{
    // The other user is real: only root can start a process as another user here.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as a second user through setpriv";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs setpriv, to act as a second user";
    QString why;
    if (test::ordinaryUserProgram(&why).isEmpty())
        GTEST_SKIP() << "the second user cannot reach this test program: " << why.toStdString();
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const auto at = [&](const QString& rel) { return home.path(rel); };
    home.file(QStringLiteral("Documents/thesis.odt"), QByteArray("the user's thesis"));
    home.file(QStringLiteral("Documents/later/thesis.odt"), QByteArray("the user's later thesis"));
    home.file(QStringLiteral(".ssh/id_ed25519"), QByteArray("the user's key"));
    const QString shared = home.dir(QStringLiteral("Library/Caches/shared-app"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    // The user's own folder on another disk, reached through the user's own link since before the scan.
    const QString disk = home.dir(QStringLiteral("disk"));
    home.file(QStringLiteral("disk/cache/item.bin"), QByteArray("old cache"));
    home.symlink(QStringLiteral("Library/Caches/own"), at(QStringLiteral("disk/cache")));
    home.file(QStringLiteral("disk/other/item.bin"), QByteArray("kept on disk"));
    home.file(QStringLiteral("Library/Caches/mine/data/item.bin"), QByteArray("reviewed"));

    const QString s = QStringLiteral("Library/Caches/shared-app/");
    QStringList prepared;
    for (const char* row : {"1", "2", "5", "6", "7"})
        for (const char* name : {"blobs/thesis.odt", "blobs/id_ed25519"})
            prepared << QStringLiteral("put") << s + QString::fromUtf8(row) + QLatin1Char('/') + QString::fromUtf8(name)
                     << QStringLiteral("the other user's");
    QString errors;
    ASSERT_EQ(test::runChild("change-as-other-user", QStringList{home.root()} + prepared, true, &errors), 0)
        << errors.toStdString();

    const QString changed = L("옮기기 직전에 경로가 바뀌어서 그대로 뒀어요");
    const struct Row {
        const char* what;
        QString target;
        QStringList swap; ///< change ops made by the other user, or by the user when `own`
        bool own;
        bool moves;
        QList<std::pair<QString, QByteArray>> intact; ///< files that must still hold these bytes
        /// Swapped before the sheet opened, so even the first look finds the other user's link.
        bool beforeSheet = false;
    } rows[] = {
        {"the other user's link to the user's documents",
         s + "1/blobs/thesis.odt",
         {"link", s + "1/blobs", "Documents"},
         false,
         false,
         {{"Documents/thesis.odt", "the user's thesis"}}},
        {"the other user's link to the user's keys",
         s + "2/blobs/id_ed25519",
         {"link", s + "2/blobs", ".ssh"},
         false,
         false,
         {{".ssh/id_ed25519", "the user's key"}}},
        {"the user's own link to another disk, there since the scan",
         "Library/Caches/own/item.bin",
         {},
         true,
         true,
         {{"disk/other/item.bin", "kept on disk"}}},
        {"a folder the user made a link to another disk since the scan",
         "Library/Caches/mine/data/item.bin",
         {"link", "Library/Caches/mine/data", "disk/other"},
         true,
         false,
         {{"disk/other/item.bin", "kept on disk"}, {"Library/Caches/mine/data.old/item.bin", "reviewed"}}},
        {"a folder replaced by a file",
         s + "5/blobs",
         {"file", s + "5/blobs", "-"},
         false,
         false,
         {{s + "5/blobs", "replaced"}}},
        {"a file replaced by another file",
         s + "6/blobs/thesis.odt",
         {"file", s + "6/blobs/thesis.odt", "-"},
         false,
         false,
         {{s + "6/blobs/thesis.odt", "replaced"}}},
        {"the other user's link to the user's documents, made before the sheet opened",
         s + "7/blobs/thesis.odt",
         {"link", s + "7/blobs", "Documents/later"},
         false,
         false,
         {{"Documents/later/thesis.odt", "the user's later thesis"}},
         true},
    };
    QStringList early;
    for (const Row& row : rows)
        if (row.beforeSheet)
            early += row.swap;
    ASSERT_EQ(test::runChild("change-as-other-user", QStringList{home.root()} + early, true, &errors), 0)
        << errors.toStdString();

    AppModel model;
    test::loaded(model.history());
    const DiskTrash trash(disk);
    CleanRun::Environment env;
    env.trash = &trash;
    env.wait = noWait;
    // The sheets open on what the review listed.
    std::vector<std::shared_ptr<CleanRun>> runs;
    for (const Row& row : rows) {
        CleanRequest request;
        CleanTarget target;
        target.url = at(row.target);
        target.size = 100;
        request.targets << target;
        request.historyTitle = QString::fromUtf8(row.what);
        runs.push_back(std::make_shared<CleanRun>(request, &model, env));
    }
    for (const auto& run : runs)
        run->reviewedTargets().waitForFinished();

    QStringList byOther;
    for (const Row& row : rows) {
        if (row.beforeSheet)
            continue;
        if (row.own)
            change(home.root(), row.swap);
        else
            byOther += row.swap;
    }
    ASSERT_EQ(test::runChild("change-as-other-user", QStringList{home.root()} + byOther, true, &errors), 0)
        << errors.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(at(s + "1/blobs")).constData(), &st), 0);
    ASSERT_EQ(st.st_uid, test::kNobody) << "the link is the other user's";

    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        const auto& run = runs.at(i);
        QCoro::waitFor(run->run());
        ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done);
        for (const auto& [rel, bytes] : row.intact)
            EXPECT_EQ(contentOf(at(rel)), bytes) << rel.toStdString();
        if (!row.moves) {
            EXPECT_EQ(run->phase().notMoved, 1);
            EXPECT_EQ(run->failures(), (QList<CleanRun::Failure>{{QFileInfo(row.target).fileName(), changed}}));
            continue;
        }
        EXPECT_EQ(run->phase().notMoved, 0);
        EXPECT_FALSE(QFileInfo::exists(at(row.target)));
    }

    // The user's own links still lead where they did; the moved item is in the Trash of the disk it
    // was on, and its record and the history both lead back to the one place it came from.
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Library/Caches/own"))).isDir());
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Library/Caches/mine/data"))).isDir());
    const HistoryEntry* entry = nullptr;
    for (const HistoryEntry& e : model.history().entries())
        if (e.title == QString::fromUtf8(rows[2].what))
            entry = &e;
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->files.size(), 1);
    const TrashedFile moved = entry->files.first();
    EXPECT_EQ(moved.original, at(rows[2].target));
    EXPECT_TRUE(moved.trashed.startsWith(disk + QStringLiteral("/.Trash-"))) << moved.trashed.toStdString();
    EXPECT_EQ(LinuxTrash::originalPath(moved.trashed), at(QStringLiteral("disk/cache/item.bin")));
    EXPECT_EQ(model.history().entries().size(), 1) << "nothing else moved";
    EXPECT_EQ(QCoro::waitFor(model.history().restore(entry->id)), 0);
    EXPECT_EQ(contentOf(at(QStringLiteral("disk/cache/item.bin"))), "old cache");
}
