// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ItemIdentity.h"
#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"

#include "support/ChildProcess.h"
#include "support/Swapper.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tidora;

namespace {

using tidora::test::readAll;
using tidora::test::trashInfoOf;

// QDir::System is what lets dangling links, FIFOs and the like show up, and Hidden adds the dot
// names, so a stray entry of such a kind cannot slip past an isEmpty() check. A folder that does
// not exist gives an empty list too, so "nothing in it" also holds where the folder was never
// made.
QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A Trash that sees one extra volume mounted at `point` (really a folder of the test home).
class VolumeTrash : public LinuxTrash {
public:
    explicit VolumeTrash(QString point) : m_point(std::move(point)) {}

protected:
    // Keeps the machine's real table and adds one row at its end, so paths outside the added point
    // still resolve to their real mounts. The folder there is an ordinary one on the same file
    // system: only this table makes it a volume. The type is one for which Mounts::isPseudo
    // answers false, as the Mounts test below checks for ext4.
    QList<Mounts::Mount> mounts() const override
    {
        QList<Mounts::Mount> table = LinuxTrash::mounts();
        table.append({QFile::encodeName(m_point), "ext4"});
        return table;
    }

private:
    QString m_point;
};

// As an ordinary user, in the home given: tries to trash a file on a volume whose top folder it may
// not write (no Trash folder can be made there) and a file in a folder it may not change; prints each
// outcome's kind and message on a line.
int trashWhereRefused(const QStringList& args)
{
    // The tree was already built by RefusalsSayWhatReallyHappened, which passes its root as the
    // first argument.
    test::TestHome home(args.value(0), true);
    const VolumeTrash trash(home.path(QStringLiteral("Volumes/Locked")));
    QTextStream out(stdout);
    // The order is part of the protocol: the parent test reads the first line as the volume's
    // outcome and the second as the shut folder's.
    for (const char* rel : {"Volumes/Locked/mine/a.txt", "Documents/shut/b.txt"}) {
        const TrashMove m = trash.put(home.path(QString::fromUtf8(rel)));
        // The kind comes first as a number followed by a space, so the parent can compare the
        // number whole. The parent also counts lines and expects exactly two.
        out << int(m.kind) << ' ' << m.message << '\n';
    }
    // Refusals are the expected outcome, so they do not change the exit code; the parent judges
    // them from the output. Leaving the function destroys the stream, which flushes what is still
    // buffered.
    return 0;
}
// Built during static initialisation. The same string is handed to test::startChild in
// RefusalsSayWhatReallyHappened, so the two must change together.
const test::ChildRegistration refused("trash-where-refused", &trashWhereRefused);

// Each name strains a different point of the record format: a space, the escape character itself,
// bytes outside ASCII, and a newline that would split a record kept line by line.
const char* const kHostileNames[] = {"with space.txt", "100% done.txt", "한글 파일.txt", "line\nbreak.txt"};

} // namespace

// Checks the record from two sides: its raw bytes, as another program would read them, and its
// parsed form, as this program reads it back.
TEST(Trash, InfoRecordsAnEncodedAbsolutePathAndTheTime)
{
    test::TestHome home;
    // The record holds whole seconds. An item trashed at 10:00:00.9 is recorded as 10:00:00, which
    // would lie before a start taken at 10:00:00.8; stepping back one second absorbs that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const struct {
        const char* name;
        // Written out by hand instead of being computed with encodePath, so a mistake in the
        // encoder cannot hide in the expectation. In "100% done.txt" the percent sign becomes %25
        // and the space %20, giving 100%25%20done.txt.
        const char* encoded;
    } cases[] = {
        {"with space.txt", "with%20space.txt"},
        {"100% done.txt", "100%25%20done.txt"},
        {"한글 파일.txt", "%ED%95%9C%EA%B8%80%20%ED%8C%8C%EC%9D%BC.txt"},
        {"line\nbreak.txt", "line%0Abreak.txt"},
    };
    for (const auto& c : cases) {
        const QString original = home.file(QStringLiteral("docs/") + QString::fromUtf8(c.name), "data");
        const TrashMove m = LinuxTrash::instance().put(original);
        ASSERT_TRUE(m.ok()) << m.message.toStdString();
        EXPECT_EQ(QFileInfo(m.path).path(), LinuxTrash::homeTrash() + QStringLiteral("/files"));
        EXPECT_FALSE(QFileInfo::exists(original));
        EXPECT_EQ(readAll(m.path), "data");

        const QByteArray info = readAll(trashInfoOf(m.path));
        // The home's own path may need escaping as well, so that part goes through the encoder,
        // while the name comes from the table. The closing newline makes sure that the recorded
        // path ends right after the name.
        const QByteArray expectedPath =
            "Path=" + TrashInfoFile::encodePath(QFile::encodeName(home.path("docs"))) + "/" + c.encoded + "\n";
        EXPECT_TRUE(info.startsWith("[Trash Info]\n")) << info.constData();
        EXPECT_TRUE(info.contains(expectedPath)) << info.constData();
        const auto record = TrashInfoFile::parse(info);
        ASSERT_TRUE(record);
        EXPECT_GE(record->deleted, before);
        EXPECT_LE(record->deleted, QDateTime::currentDateTime());
        EXPECT_EQ(LinuxTrash::originalPath(m.path), original);
    }
    // The mask is hexadecimal because Qt keeps one hex digit per class: 0x0070 is the group,
    // 0x0007 the others. A folder of mode 0700 reads as 0x7700 and gives 0; one of mode 0755 reads
    // as 0x7755 and leaves 0x0055.
    EXPECT_EQ(QFileInfo(LinuxTrash::homeTrash()).permissions() & 0x0077, 0) << "the Trash is private";
}

TEST(Trash, TrashCliListsAndRestoresWhatWeTrashed)
{
    test::TestHome home;
    QStringList originals;
    for (const char* name : kHostileNames) {
        // Each file holds its own name as content, so after restoring, the content shows that the
        // right item came back under the right name.
        const QString original = home.file(QStringLiteral("docs/") + QString::fromUtf8(name), QByteArray(name));
        ASSERT_TRUE(LinuxTrash::instance().put(original).ok());
        originals << original;
    }

    QProcess list;
    list.start(QStringLiteral("trash-list"), {});
    // waitForFinished also returns false when the program could not be started, hence the hint
    // about installing it.
    ASSERT_TRUE(list.waitForFinished(30000)) << "trash-cli is installed by scripts/setup";
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    for (const QString& original : originals) {
        // The whole output is searched instead of being split into lines, because the name with a
        // newline spans two of them. The date in front and the line end behind keep a longer path
        // from matching in place of this one, and escape() takes the dots in the names literally.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ") +
                                      QRegularExpression::escape(original) + QStringLiteral("(\\n|$)"));
        EXPECT_TRUE(line.match(listed).hasMatch()) << "missing " << original.toStdString() << " in\n"
                                                   << listed.toStdString();
    }

    for (const QString& original : originals) {
        QProcess restore;
        restore.setWorkingDirectory(home.root());
        restore.start(QStringLiteral("trash-restore"), {original});
        // trash-restore lists the matching items with numbers and asks for one. Each path was
        // trashed once, so its entry has number 0; closing the channel afterwards gives end of
        // input, so a further question cannot keep the tool waiting.
        restore.write("0\n");
        restore.closeWriteChannel();
        ASSERT_TRUE(restore.waitForFinished(30000));
        EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().toStdString();
        EXPECT_EQ(readAll(original), original.mid(original.lastIndexOf('/') + 1).toUtf8()) << original.toStdString();
    }
    // Both folders must end up empty: the other program found each item and its record as a pair
    // and removed both.
    EXPECT_TRUE(namesIn(LinuxTrash::homeTrash() + QStringLiteral("/files")).isEmpty());
    EXPECT_TRUE(namesIn(LinuxTrash::homeTrash() + QStringLiteral("/info")).isEmpty());
}

TEST(Trash, TakenNamesAreNeverReused)
{
    test::TestHome home;
    const QString files = LinuxTrash::homeTrash() + QStringLiteral("/files");
    const QString infos = LinuxTrash::homeTrash() + QStringLiteral("/info");
    // Left behind by another program: a record without a file, and a file without a record.
    home.file(QDir(home.root()).relativeFilePath(infos + QStringLiteral("/orphan.txt.trashinfo")), "[Trash Info]\n");
    // TestHome::file takes a path relative to the home, while these folders are absolute, so the
    // path is converted first.
    home.file(QDir(home.root()).relativeFilePath(files + QStringLiteral("/clash.txt")), "someone else's");

    QStringList trashed;
    // The first dup.txt is in the Trash by the time the second is made, so the same original path
    // can be used twice. It then meets a taken file and record, orphan.txt meets only a taken
    // record, and clash.txt only a taken file. Each of those three has to move on to the suffix
    // _2.
    for (const char* name : {"dup.txt", "dup.txt", "orphan.txt", "clash.txt"}) {
        const QString p = home.file(QString::fromUtf8(name), QByteArray(name));
        const TrashMove m = LinuxTrash::instance().put(p);
        ASSERT_TRUE(m.ok()) << m.message.toStdString();
        trashed << QFileInfo(m.path).fileName();
        EXPECT_TRUE(QFileInfo::exists(trashInfoOf(m.path)));
    }
    EXPECT_EQ(trashed, (QStringList{"dup.txt", "dup_2.txt", "orphan_2.txt", "clash_2.txt"}));
    EXPECT_EQ(readAll(files + QStringLiteral("/clash.txt")), "someone else's");
    EXPECT_EQ(readAll(infos + QStringLiteral("/orphan.txt.trashinfo")), "[Trash Info]\n");
    // The record name clash.txt.trashinfo was free although the file name was not. A record
    // claimed for that attempt has to be withdrawn, or it would describe someone else's file.
    EXPECT_FALSE(QFileInfo::exists(infos + QStringLiteral("/clash.txt.trashinfo"))) << "the failed try left its record";
}

TEST(Trash, LinksMoveThemselvesNeverTheirTargets)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral("real"));
    home.file(QStringLiteral("real/keep.txt"));
    const QString toFolder = home.symlink(QStringLiteral("link-to-folder"), folder);
    const QString dangling = home.symlink(QStringLiteral("dangling"), home.path(QStringLiteral("gone")));
    // The dangling link matters because a check that follows links would take it for a missing
    // item and refuse it.
    for (const QString& link : {toFolder, dangling}) {
        const TrashMove m = LinuxTrash::instance().put(link);
        ASSERT_TRUE(m.ok()) << m.message.toStdString();
        EXPECT_TRUE(QFileInfo(m.path).isSymLink());
        // Asks for the link itself: exists() follows links and would be false for the dangling one
        // even if it had not moved.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
    // Had the move followed the link, the folder would have gone into the Trash along with this
    // file.
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("real/keep.txt"))));
}

TEST(Trash, RefusesWhatItCannotOrMustNotMove)
{
    test::TestHome home;
    // A missing item is told apart by ENOENT, while the paths that must not be moved, whether or
    // not something is there, give EINVAL.
    const TrashMove missing = LinuxTrash::instance().put(home.path(QStringLiteral("missing")));
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.message.isEmpty());
    EXPECT_EQ(LinuxTrash::instance().put(QStringLiteral("relative/x")).error, EINVAL);
    EXPECT_EQ(LinuxTrash::instance().put(QStringLiteral("/")).error, EINVAL);

    // This move also makes the home Trash, so the refusals that follow concern a Trash that really
    // exists.
    const TrashMove first = LinuxTrash::instance().put(home.file(QStringLiteral("x")));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(LinuxTrash::instance().put(first.path).error, EINVAL) << "already in the Trash";
    EXPECT_EQ(LinuxTrash::instance().put(LinuxTrash::homeTrash()).error, EINVAL);
    // The Trash lies at .local/share/Trash, so moving .local would mean moving a folder into
    // itself.
    EXPECT_EQ(LinuxTrash::instance().put(home.path(QStringLiteral(".local"))).error, EINVAL) << "holds the Trash";
    EXPECT_TRUE(QFileInfo::exists(first.path));
}

// A volume mounted inside a folder would travel with it into the Trash, and emptying would then
// delete the volume's files: such a folder stays, and says why.
TEST(Trash, AFolderHoldingAMountPointStays)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral("Library/Caches/com.example/sync"));
    const QString point = home.dir(QStringLiteral("Library/Caches/com.example/sync/remote"));
    home.file(QStringLiteral("Library/Caches/com.example/sync/remote/precious"));
    // On disk the point is a plain folder, so the system itself would allow the rename. The
    // refusals below can therefore come only from the check against the mount table.
    const VolumeTrash trash(point);
    // Covers a folder two levels above the mount point, its direct parent, and the mount point
    // itself.
    for (const QString& p : {home.path(QStringLiteral("Library/Caches/com.example")), folder, point}) {
        const TrashMove m = trash.put(p);
        EXPECT_EQ(m.kind, TrashMove::Kind::holdsMount) << p.toStdString();
        EXPECT_TRUE(QFileInfo::exists(p));
    }
    EXPECT_TRUE(trash.put(home.file(QStringLiteral("Library/Caches/com.example/sync/beside"))).ok())
        << "a file beside the mount point is no folder holding it";
}

TEST(Trash, PutBackNeverReplacesAnything)
{
    test::TestHome home;
    const QString original = home.file(QStringLiteral("a.txt"), "mine");
    const TrashMove m = LinuxTrash::instance().put(original);
    ASSERT_TRUE(m.ok());

    home.file(QStringLiteral("a.txt"), "newer");
    const TrashMove blocked = LinuxTrash::instance().putBack(m.path, original);
    // After the refusal both files and the record must be as before, because the next step puts
    // the same item back under another name.
    EXPECT_EQ(blocked.error, EEXIST);
    EXPECT_EQ(readAll(original), "newer");
    EXPECT_EQ(readAll(m.path), "mine");
    EXPECT_TRUE(QFileInfo::exists(trashInfoOf(m.path)));

    const QString elsewhere = home.path(QStringLiteral("a (2).txt"));
    // The destination is the path given here, not the one in the record, which still names a.txt.
    // That lets a caller choose a free name after EEXIST.
    const TrashMove back = LinuxTrash::instance().putBack(m.path, elsewhere);
    ASSERT_TRUE(back.ok()) << back.message.toStdString();
    EXPECT_EQ(back.path, elsewhere);
    EXPECT_EQ(readAll(elsewhere), "mine");
    EXPECT_FALSE(QFileInfo::exists(m.path));
    EXPECT_FALSE(QFileInfo::exists(trashInfoOf(m.path)));
}

TEST(Trash, PutBackRefusesAFolderThatIsALinkNow)
{
    test::TestHome home;
    const QString original = home.file(QStringLiteral("Documents/a.txt"), "mine");
    const TrashMove m = LinuxTrash::instance().put(original);
    ASSERT_TRUE(m.ok());
    // The real folder is moved aside and its name is taken by a link, so the recorded path still
    // resolves but leads somewhere else.
    ASSERT_TRUE(QFile::rename(home.path(QStringLiteral("Documents")), home.path(QStringLiteral("Documents.real"))));
    const QString elsewhere = home.dir(QStringLiteral("elsewhere"));
    const QString link = home.symlink(QStringLiteral("Documents"), elsewhere);
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link another owner";
    // lchown changes the link itself; chown would follow it and give away the folder it points to.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0); // made by someone else

    const TrashMove back = LinuxTrash::instance().putBack(m.path, original);
    EXPECT_EQ(back.kind, TrashMove::Kind::changed);
    // The refusal must come before anything is moved: the item and its record stay paired in the
    // Trash, and the folder behind the link stays empty.
    EXPECT_EQ(back.error, ELOOP);
    EXPECT_EQ(readAll(m.path), "mine");
    EXPECT_TRUE(QFileInfo::exists(trashInfoOf(m.path)));
    EXPECT_TRUE(namesIn(elsewhere).isEmpty());

    // The user's own link is the way the item came: it goes back through it.
    ASSERT_TRUE(QFile::remove(link));
    // Made by the user the test runs as, so the link has the user as its owner. Compared with the
    // refused attempt, the owner differs and so does the target, which is now the folder the item
    // came from.
    home.symlink(QStringLiteral("Documents"), home.path(QStringLiteral("Documents.real")));
    ASSERT_TRUE(LinuxTrash::instance().putBack(m.path, original).ok());
    EXPECT_EQ(readAll(home.path(QStringLiteral("Documents.real/a.txt"))), "mine");
}

// Another user's Trash swapped in for the user's between the move and the putting back gives nothing
// back: neither their item of the same name nor their record is touched.
TEST(Trash, PutBackTakesNothingFromATrashSwappedIn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder another owner";
    test::TestHome home;
    const QString original = home.file(QStringLiteral("Documents/a.txt"), "mine");
    const TrashMove m = LinuxTrash::instance().put(original);
    ASSERT_TRUE(m.ok()) << m.message.toStdString();
    const QString trash = LinuxTrash::homeTrash();
    // With the user's Trash moved aside, the next two lines build a new one at the old name.
    // m.path, handed out earlier, now names the other user's item.
    ASSERT_TRUE(QFile::rename(trash, trash + QStringLiteral(".mine")));
    const QString theirs = home.file(QDir(home.root()).relativeFilePath(m.path), "theirs");
    const QString record = home.file(QDir(home.root()).relativeFilePath(trashInfoOf(m.path)), "[Trash Info]\n");
    // Only the Trash folder itself changes owner, not the item or record inside it, so the refusal
    // has to come from looking at the folder.
    ASSERT_EQ(::chown(QFile::encodeName(trash).constData(), 65534, 65534), 0);

    const TrashMove back = LinuxTrash::instance().putBack(m.path, original);
    EXPECT_EQ(back.kind, TrashMove::Kind::notUsersTrash) << back.message.toStdString();
    // A file here would hold "theirs": the other user's item, given back as if it were the user's
    // own.
    EXPECT_FALSE(QFileInfo::exists(original));
    EXPECT_EQ(readAll(theirs), "theirs");
    EXPECT_EQ(readAll(record), "[Trash Info]\n");
}

// A reviewed item moves only while its path still leads to that very item, through the user's own
// links; its record names where it really was. Whatever else the path leads to now stays.
TEST(Trash, AReviewedItemMovesOnlyWhileItsPathLeadsToIt)
{
    // What happens around the review. Most values are changes made between taking the identity and
    // the move; ownLinkThroughout is set up before the review, and appeared means that the item
    // was absent when the identity was taken.
    enum class Since {
        nothing,
        ownLinkThroughout,
        fileReplaced,
        folderNowOwnLink,
        folderNowOthersLink,
        appeared,
        gone
    };
    using Kind = TrashMove::Kind;
    const struct {
        const char* name;
        Since since;
        Kind kind;
    } cases[] = {
        {"unchanged", Since::nothing, Kind::none},
        {"reached through the user's own link", Since::ownLinkThroughout, Kind::none},
        {"the file replaced by another", Since::fileReplaced, Kind::changed},
        {"its folder now the user's own link to a copy", Since::folderNowOwnLink, Kind::changed},
        {"its folder now someone else's link to itself", Since::folderNowOthersLink, Kind::changed},
        {"nothing there at the review", Since::appeared, Kind::changed},
        {"gone since", Since::gone, Kind::gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.since == Since::folderNowOthersLink && ::geteuid() != 0)
            continue; // only root can give a link another owner
        test::TestHome home;
        const QString folder = home.path(QStringLiteral("Library/Caches/app/data"));
        const QString real = home.file(QStringLiteral("Library/Caches/app/data/item"), "reviewed");
        QString path = real;
        // The path is now Library/Caches/via/item, while the item really lies at
        // Library/Caches/app/data/item. The identity and the record are both expected to name the
        // latter.
        if (c.since == Since::ownLinkThroughout)
            path = home.symlink(QStringLiteral("Library/Caches/via"), folder) + QStringLiteral("/item");
        if (c.since == Since::appeared) {
            ASSERT_TRUE(QFile::remove(real));
        }
        // Must be taken after the set-up above and before the switch below, since the test is
        // about the difference between the two moments. With nothing there, the identity has an
        // empty place.
        const ItemIdentity reviewed = ItemIdentity::of(path);
        EXPECT_EQ(reviewed.where, c.since == Since::appeared ? QString() : real);

        switch (c.since) {
        case Since::fileReplaced:
        case Since::appeared:
            // In the appeared case the file is already gone and this removal simply fails, so its
            // result is not checked. Both cases end with a file at the path that is not the one
            // reviewed.
            QFile::remove(real);
            home.file(QStringLiteral("Library/Caches/app/data/item"), "another");
            break;
        case Since::folderNowOwnLink:
        case Since::folderNowOthersLink: {
            // Both cases move the folder to data.old and put a link at its name. With copy set,
            // the user's own link leads to data.copy, which holds a different item. Otherwise the
            // link leads to data.old and so to the very item reviewed, and only the owner of the
            // link speaks against the move.
            const bool copy = c.since == Since::folderNowOwnLink;
            ASSERT_TRUE(QFile::rename(folder, folder + QStringLiteral(".old")));
            if (copy)
                home.file(QStringLiteral("Library/Caches/app/data.copy/item"), "another");
            const QString link = home.symlink(QStringLiteral("Library/Caches/app/data"),
                                              folder + (copy ? QStringLiteral(".copy") : QStringLiteral(".old")));
            if (!copy) {
                ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
            }
            break;
        }
        case Since::gone:
            ASSERT_TRUE(QFile::remove(real));
            break;
        case Since::nothing:
        case Since::ownLinkThroughout:
            break;
        }

        // Read after the change, because what must survive is whatever the path leads to at the
        // time of the move, not the reviewed content.
        const QByteArray before = readAll(path);
        const TrashMove m = LinuxTrash::instance().putReviewed(path, reviewed);
        EXPECT_EQ(m.kind, c.kind) << m.message.toStdString();
        if (c.kind == Kind::none) {
            EXPECT_EQ(readAll(m.path), "reviewed");
            EXPECT_EQ(LinuxTrash::originalPath(m.path), real) << "the record names where it really was";
            EXPECT_TRUE(QFileInfo(folder).isDir()) << "a folder on the way is no part of the move";
        } else {
            EXPECT_TRUE(m.path.isEmpty());
            EXPECT_EQ(readAll(path), before) << "what the path leads to now stays";
            // A refused move must not leave a record behind that names an item which never
            // arrived.
            EXPECT_TRUE(namesIn(LinuxTrash::homeTrash() + QStringLiteral("/info")).isEmpty());
        }
    }
}

TEST(Trash, OtherVolumesUseTheirOwnTrashWithRelativePaths)
{
    const uint uid = ::getuid();
    // The cases follow the freedesktop.org Trash specification. A shared .Trash at the top of a
    // volume is used only if it is a real folder with the sticky bit; otherwise the user gets a
    // folder of their own. For user 1000 that means .Trash/1000 in the sticky case and .Trash-1000
    // in the other three.
    enum class Shared { none, sticky, notSticky, link };
    const struct {
        Shared shared;
        QString trashDir;
    } cases[] = {
        {Shared::none, QStringLiteral(".Trash-%1").arg(uid)},
        {Shared::sticky, QStringLiteral(".Trash/%1").arg(uid)},
        {Shared::notSticky, QStringLiteral(".Trash-%1").arg(uid)},
        {Shared::link, QStringLiteral(".Trash-%1").arg(uid)},
    };
    for (const auto& c : cases) {
        test::TestHome home;
        const QString volume = home.dir(QStringLiteral("Volumes/Disk"));
        // Without the sticky bit, anyone who may write in the shared folder could rename or remove
        // another user's subfolder in it.
        if (c.shared == Shared::sticky || c.shared == Shared::notSticky) {
            home.dir(QStringLiteral("Volumes/Disk/.Trash"));
            ::chmod(QFile::encodeName(volume + QStringLiteral("/.Trash")).constData(),
                    c.shared == Shared::sticky ? 01777 : 0777);
        } else if (c.shared == Shared::link) {
            // The target gets the sticky bit, so being a link is the one thing that rules this
            // .Trash out.
            const QString elsewhere = home.dir(QStringLiteral("elsewhere"));
            ::chmod(QFile::encodeName(elsewhere).constData(), 01777);
            home.symlink(QStringLiteral("Volumes/Disk/.Trash"), elsewhere);
        }
        const QString original = home.file(QStringLiteral("Volumes/Disk/docs/a b%.txt"), "v");
        const VolumeTrash trash(volume);
        const TrashMove m = trash.put(original);
        ASSERT_TRUE(m.ok()) << m.message.toStdString();
        const QString expectedDir = volume + QLatin1Char('/') + c.trashDir;
        // Inside the Trash the name stays as it was; only the path in the record is escaped.
        EXPECT_EQ(m.path, expectedDir + QStringLiteral("/files/a b%.txt"));
        // On a volume the path is relative to its top, so it stays valid when the disk is mounted
        // elsewhere. The newline and "Path=" in front of docs make an absolute path fail this
        // check.
        EXPECT_TRUE(readAll(trashInfoOf(m.path)).contains("\nPath=docs/a%20b%25.txt\n"));
        // This is a static call without the VolumeTrash object, so the top of the volume has to be
        // found from the trashed path and not from the added mount row.
        EXPECT_EQ(LinuxTrash::originalPath(m.path), original);
        EXPECT_EQ(QFileInfo(expectedDir).permissions() & 0x0077, 0);
        EXPECT_TRUE(trash.folders().contains(expectedDir));
        // The home Trash comes first in the list, and in canonical form, so the expected path is
        // resolved through links as well.
        EXPECT_EQ(trash.folders().value(0), QFileInfo(LinuxTrash::homeTrash()).canonicalFilePath());

        const TrashMove back = trash.putBack(m.path, original);
        ASSERT_TRUE(back.ok()) << back.message.toStdString();
        EXPECT_EQ(readAll(original), "v");
        EXPECT_FALSE(QFileInfo::exists(trashInfoOf(m.path))) << "the volume's record goes too";
    }
}

TEST(Trash, ForeignTrashFolderOnAVolumeIsNotUsed)
{
    enum class Foreign { link, otherOwner };
    for (const Foreign foreign : {Foreign::link, Foreign::otherOwner}) {
        SCOPED_TRACE(int(foreign));
        // Only root can make a folder that another user owns.
        if (foreign == Foreign::otherOwner && ::geteuid() != 0)
            continue;
        test::TestHome home;
        const QString volume = home.dir(QStringLiteral("Volumes/Disk"));
        const QString rel = QStringLiteral("Volumes/Disk/.Trash-%1").arg(::getuid());
        if (foreign == Foreign::link) {
            // The link belongs to the user, yet it is refused: the Trash folder on a volume has to
            // be a real folder.
            home.symlink(rel, home.dir(QStringLiteral("trap")));
        } else {
            // Someone else made a folder under this user's name, with a record and an item in it.
            home.file(rel + QStringLiteral("/files/theirs.txt"), "theirs");
            home.file(rel + QStringLiteral("/info/theirs.txt.trashinfo"), "[Trash Info]\nPath=theirs.txt\n");
            ASSERT_EQ(::chown(QFile::encodeName(home.path(rel)).constData(), 65534, 65534), 0);
            home.dir(QStringLiteral("trap"));
        }
        const QString original = home.file(QStringLiteral("Volumes/Disk/a.txt"));
        const VolumeTrash trash(volume);
        const TrashMove m = trash.put(original);
        // There is no falling back to the home Trash either: a volume without a usable Trash means
        // that the put fails.
        EXPECT_FALSE(m.ok());
        EXPECT_TRUE(QFileInfo::exists(original)) << "nothing moves, nothing is deleted";
        EXPECT_TRUE(namesIn(home.path(QStringLiteral("trap"))).isEmpty());
        // Not this user's Trash: not measured, emptied or searched for records.
        EXPECT_FALSE(trash.folders().contains(home.path(rel)));
    }
}

// The home Trash is used only while it, where its link leads, and its files and info folders are the
// user's alone: another user who owns any of them, or may write in them, could read, take or swap what
// is moved there. The move is refused with a reason of its own, the item stays, and nothing is made in
// the other user's folder.
TEST(Trash, HomeTrashNotTheUsersAloneIsNotUsed)
{
    const QString trashRel = QStringLiteral(".local/share/Trash");
    const auto chmodAt = [](const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); };
    const auto giveAway = [](const QString& path) { ::chown(QFile::encodeName(path).constData(), 65534, 65534); };
    const struct {
        const char* what;
        bool needsRoot;                                ///< only root can give a folder another owner
        // In the link case this returns the target, so the checks below look into the folder that
        // would have received the file.
        std::function<QString(test::TestHome&)> spoil; ///< the Trash folder as it really is
    } cases[] = {
        {"a link to another user's folder that anyone may write", true,
         [&](test::TestHome& h) {
             const QString trap = h.dir(QStringLiteral("shared/trap"));
             chmodAt(trap, 0777);
             giveAway(trap);
             h.symlink(trashRel, trap);
             return trap;
         }},
        {"the user's own folder, writable by anyone", false,
         [&](test::TestHome& h) {
             const QString trash = h.dir(trashRel);
             chmodAt(trash, 0777);
             return trash;
         }},
        {"its files folder another user's", true,
         [&](test::TestHome& h) {
             // Trash itself stays the user's own here, so a check of the top folder alone would
             // miss this case.
             giveAway(h.dir(trashRel + QStringLiteral("/files")));
             return h.path(trashRel);
         }},
        {"its info folder writable by anyone", false,
         [&](test::TestHome& h) {
             chmodAt(h.dir(trashRel + QStringLiteral("/info")), 0777);
             return h.path(trashRel);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        test::TestHome home;
        const QString trash = c.spoil(home);
        // Taken before the move. The first two cases start with an empty folder, which must stay
        // empty; the last two already hold files or info, so for them only the subfolders are
        // checked below.
        const bool wasEmpty = namesIn(trash).isEmpty();
        const QString original = home.file(QStringLiteral("Documents/secret.txt"), "secret");

        const TrashMove m = LinuxTrash::instance().put(original);
        EXPECT_FALSE(m.ok());
        EXPECT_EQ(m.kind, TrashMove::Kind::notUsersTrash) << m.message.toStdString();
        EXPECT_EQ(readAll(original), "secret") << "it stays where it is";
        if (wasEmpty) {
            EXPECT_TRUE(namesIn(trash).isEmpty()) << "nothing made in a folder that is not the user's alone";
        }
        for (const char* sub : {"/files", "/info"}) {
            EXPECT_TRUE(namesIn(trash + QLatin1String(sub)).isEmpty());
        }
    }
}

TEST(Trash, LongNamesAreShortenedToFitTheRecord)
{
    struct Case {
        const char* what;
        QString name;
        QByteArray ending; ///< what the name inside the Trash keeps at its end
    };
    // File names are limited to 255 bytes and ".trashinfo" takes 10, which leaves 245 for the
    // name. The first has 83 characters of 3 bytes plus ".txt", 253 in all; the second has 2 + 126
    // * 2 = 254. Both are valid names on their own but too long with the suffix.
    const QList<Case> cases{
        {"long stem", QString(83, QChar(0xAC00)) + QStringLiteral(".txt"), ".txt"},
        // The extension alone is longer than the room left: the cut falls inside it.
        {"long extension", QStringLiteral("a.") + QString(126, QChar(0xE9)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        // Guards the table: a name that fits along with its record would pass the checks below
        // without any shortening.
        ASSERT_GT(c.name.toUtf8().size() + 10, 255);
        // The second one takes a numbered name, which must fit as well.
        for (int round = 0; round < 2; ++round) {
            const QString original = home.file(c.name, "long");
            const TrashMove m = LinuxTrash::instance().put(original);
            ASSERT_TRUE(m.ok()) << m.message.toStdString();
            const QByteArray trashedName = QFile::encodeName(QFileInfo(m.path).fileName());
            EXPECT_LE(trashedName.size() + 10, 255);
            EXPECT_TRUE(trashedName.endsWith(c.ending));
            // A cut inside a character leaves bytes that are not valid UTF-8. Decoding replaces
            // them, so encoding again gives different bytes. With 245 bytes and ".txt" kept, for
            // instance, at most 80 of the 3-byte characters fit, 244 bytes in all.
            EXPECT_EQ(QString::fromUtf8(trashedName).toUtf8(), trashedName) << "cut between characters";
            EXPECT_TRUE(QFileInfo::exists(m.path)) << "the path handed back names the item";
            // Only the name inside the Trash is shortened; the record keeps the full original
            // path, so the item can go back under its own name.
            EXPECT_EQ(LinuxTrash::originalPath(m.path), original);
        }
    }
}

TEST(Trash, PathEncodingRoundTripsEveryByte)
{
    QByteArray all;
    // Zero is left out because a path cannot contain it.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QByteArray encoded = TrashInfoFile::encodePath(all);
    // A raw newline would end the Path line early and cut the recorded path short.
    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_FALSE(encoded.contains(' '));
    EXPECT_EQ(TrashInfoFile::decodePath(encoded), all);
    // "%zz" has no hex digits and "%4" ends too soon, so neither can be decoded, and no byte is
    // dropped.
    EXPECT_EQ(TrashInfoFile::decodePath("a%zzb%4"), QByteArray("a%zzb%4")) << "malformed escapes stay as written";
    EXPECT_FALSE(TrashInfoFile::parse("Path=/x\n")) << "no [Trash Info] group";
    // The group is there but the Path is not, and without it there is nowhere to put the item
    // back.
    EXPECT_FALSE(TrashInfoFile::parse("[Trash Info]\nDeletionDate=2024-01-02T03:04:05\n"));
}

TEST(Mounts, ParsesEscapedPointsAndPicksTheInnermost)
{
    // The lines have the form of /proc/self/mountinfo. The number of optional fields such as
    // "shared:1" before the lone dash varies, and the first and fourth lines have none, so the
    // type has to be looked up after the dash and not by a fixed position. A space in a mount
    // point is written as octal \040.
    const QByteArray info = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                            "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                            "40 28 8:17 / /media/ann/My\\040Disk rw,nosuid master:7 - vfat /dev/sdb1 rw\n"
                            "41 28 8:18 / /mnt/a rw - ext4 /dev/sdc1 rw\n"
                            "garbage line\n";
    const QList<Mounts::Mount> table = Mounts::parse(info);
    // Five lines go in and four mounts come out: the malformed one is skipped without losing the
    // rest.
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[2].point, QByteArray("/media/ann/My Disk"));
    EXPECT_EQ(table[2].fsType, QByteArray("vfat"));
    EXPECT_TRUE(Mounts::isPseudo(table[0].fsType));
    EXPECT_FALSE(Mounts::isPseudo(table[1].fsType));

    // The deepest mount that contains the path wins, compared by whole components. /mnt/a/x lies
    // under both / and /mnt/a and gets /mnt/a, while /mnt/ab/x merely begins with the same letters
    // and falls back to /.
    const struct {
        const char* path;
        const char* point;
    } cases[] = {
        {"/media/ann/My Disk/x/y", "/media/ann/My Disk"},
        {"/media/ann/My Disk", "/media/ann/My Disk"},
        {"/mnt/ab/x", "/"},
        {"/mnt/a/x", "/mnt/a"},
        {"/home/ann", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mounts::pointOf(table, c.path), QByteArray(c.point)) << c.path;
}

// A move refused by the system says why: a volume where no Trash folder may be made, or a folder
// the user may not change. Run as an ordinary user, where permissions really hold.
TEST(Trash, RefusalsSayWhatReallyHappened)
{
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    home.file(QStringLiteral("Volumes/Locked/mine/a.txt"));
    home.file(QStringLiteral("Documents/shut/b.txt"));
    // With the home Trash in place, the second file can fail only because its own folder is shut.
    home.dir(QStringLiteral(".local/share/Trash"));
    // Has to come after the tree is built, so that all of it changes hands. Only Locked and shut
    // then lose their write permission; Locked/mine keeps its own, so the first file could leave
    // its folder and the missing Trash is what stops it.
    test::giveToNobody(home.root());
    ::chmod(QFile::encodeName(home.path(QStringLiteral("Volumes/Locked"))).constData(), 0555);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("Documents/shut"))).constData(), 0555);

    const auto child = test::startChild("trash-where-refused", {home.root()}, true);
    ASSERT_TRUE(child->waitForFinished(60000));
    ASSERT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
    // Each outcome ends with a newline, so the split leaves an empty last piece, which is dropped
    // before counting.
    const QStringList lines = QString::fromUtf8(child->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("Volumes/Locked"))).constData(), 0755);
    ::chmod(QFile::encodeName(home.path(QStringLiteral("Documents/shut"))).constData(), 0755);
    ASSERT_EQ(lines.size(), 2);
    // The space after the number keeps a kind such as 1 from matching 12.
    EXPECT_TRUE(lines[0].startsWith(QString::number(int(TrashMove::Kind::noTrashFolder)) + QLatin1Char(' ')))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Permission denied"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QString::number(int(TrashMove::Kind::denied)) + QLatin1Char(' ')))
        << lines[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("Volumes/Locked/mine/a.txt"))));
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("Documents/shut/b.txt"))));
}

// Where another user may write the folder that holds the Trash, they can swap a Trash of their own,
// open to them, in for the user's by name at any moment, over and over. Whatever the timing, none of
// the user's files or records lands in theirs: each file is in the user's Trash with its record, or
// still in its place with the reason it stayed.
TEST(Trash, ATrashSwappedInByAnotherUserReceivesNothing)
{
    QString why;
    if (!test::Swapper::available(&why))
        GTEST_SKIP() << why.toStdString();
    test::TestHome home{test::TestHome::ForOrdinaryUser{}};
    const QString data = home.path(QStringLiteral(".local/share"));
    // The Trash must exist before the swapping starts, since it is one of the two folders to be
    // exchanged. This file also accounts for the extra one in the final counts.
    ASSERT_TRUE(LinuxTrash::instance().put(home.file(QStringLiteral("first.txt"))).ok()) << "the user's Trash made";
    const QString decoy = home.dir(QStringLiteral(".local/share/decoy"));
    // The parent folder is given away along with the decoy, which is what allows another user to
    // rename entries in it. Mode 0777 keeps it usable for the user as well, so moves can still
    // succeed.
    for (const QString& theirs : {data, decoy, home.dir(QStringLiteral(".local/share/decoy/files")),
                                  home.dir(QStringLiteral(".local/share/decoy/info"))}) {
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    }
    // Many moves give the swap a chance to fall between different steps of a move. The names are
    // all different, so none of them needs a numbered name in the Trash.
    constexpr int kFiles = 300;
    QStringList originals;
    for (int i = 0; i < kFiles; ++i)
        originals << home.file(QStringLiteral("Documents/secret-%1.txt").arg(i), QByteArray("the user's secret"));

    test::Swapper swapper(data + QStringLiteral("/Trash"), decoy);
    ASSERT_TRUE(swapper.running());
    QList<TrashMove> moves;
    for (const QString& original : originals)
        moves << LinuxTrash::instance().put(original);
    QString errors;
    // The swapping has to end before the folders are looked at, or the names could change hands
    // between two checks. A result of 0 fails the test, because the moves would then have proved
    // nothing.
    EXPECT_GT(swapper.stop(&errors), 0) << errors.toStdString();

    // Whichever name each one ended under, the user's Trash is the one the user owns.
    QString mine = data + QStringLiteral("/Trash");
    QString theirs = decoy;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
    // After an odd number of exchanges the name Trash stands for the decoy. The owner does not
    // change with the name, so it tells which folder is which.
    if (st.st_uid != ::geteuid())
        std::swap(mine, theirs);
    for (const char* sub : {"/files", "/info"}) {
        EXPECT_EQ(namesIn(theirs + QLatin1String(sub)), QStringList()) << "the other user's Trash";
    }
    int moved = 0;
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(originals[i].toStdString());
        const QString name = QFileInfo(originals[i]).fileName();
        if (moves[i].ok()) {
            ++moved;
            EXPECT_FALSE(QFileInfo::exists(originals[i]));
            // Built from mine and the name instead of m.path, because the path handed back goes
            // through the name Trash, which may lead to the decoy by now.
            EXPECT_EQ(readAll(mine + QStringLiteral("/files/") + name), "the user's secret");
            EXPECT_TRUE(QFileInfo::exists(mine + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")));
        } else {
            EXPECT_EQ(readAll(originals[i]), "the user's secret") << "it stays where it is";
            // A file may stay behind only for this reason; a different error would point to a
            // failure the swap does not explain.
            EXPECT_EQ(moves[i].kind, TrashMove::Kind::notUsersTrash) << moves[i].message.toStdString();
        }
    }
    // One more than the moves counted, for first.txt. The same count for the records shows that
    // refused moves left none behind.
    EXPECT_EQ(namesIn(mine + QStringLiteral("/files")).size(), moved + 1);
    EXPECT_EQ(namesIn(mine + QStringLiteral("/info")).size(), moved + 1);
}
