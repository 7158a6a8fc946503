// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryRestore.h"
#include "core/FS.h"
#include "platform/LinuxTrash.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tidora;

namespace {

using tidora::test::readAll;

bool there(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

using tidora::test::trashInfoOf;

// Moves the item at `path` into the real Trash and records it as a clean-up would.
TrashedFile trashAsCleanUp(const QString& path)
{
    const qint64 size = FS::size(path);
    const TrashMove m = LinuxTrash::instance().put(path);
    EXPECT_TRUE(m.ok()) << path.toStdString() << ": " << m.message.toStdString();
    return {path, m.path, size, FS::fileNumber(m.path), false};
}

HistoryRestore::Result run(const test::TestHome& home, const QList<TrashedFile>& files)
{
    return HistoryRestore::run(files, home.root(), LinuxTrash::instance());
}

} // namespace

TEST(HistoryRestore, ItemsGoBackWithTheirContentAndLeaveNoTrashRecord)
{
    test::TestHome home;
    const QString file = home.file(QStringLiteral("Documents/보고서 100%.txt"), "mine");
    home.file(QStringLiteral("Projects/site/index.html"), "<p>");
    const QString folder = home.path(QStringLiteral("Projects/site"));
    const QString link = home.symlink(QStringLiteral("Desktop/old link"), home.path(QStringLiteral("nowhere")));
    const QList<TrashedFile> files{trashAsCleanUp(file), trashAsCleanUp(folder), trashAsCleanUp(link)};
    for (const TrashedFile& f : files)
        ASSERT_TRUE(QFileInfo::exists(trashInfoOf(f.trashed)));

    const auto result = run(home, files);
    EXPECT_EQ(result, (HistoryRestore::Result{0, {true, true, true}, 0}));
    EXPECT_EQ(readAll(file), "mine");
    EXPECT_EQ(readAll(folder + QStringLiteral("/index.html")), "<p>");
    // A link whose target is gone is an item like any other; it comes back as the link.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), home.path(QStringLiteral("nowhere")));
    for (const TrashedFile& f : files) {
        EXPECT_FALSE(there(f.trashed));
        EXPECT_FALSE(QFileInfo::exists(trashInfoOf(f.trashed))) << f.trashed.toStdString();
    }
}

TEST(HistoryRestore, TakenNamesGetANumberAndNothingIsReplaced)
{
    test::TestHome home;
    const QString report = home.file(QStringLiteral("Documents/Report.pdf"), "old");
    const QString notes = home.file(QStringLiteral("Documents/notes"), "old notes");
    const QList<TrashedFile> files{trashAsCleanUp(report), trashAsCleanUp(notes)};
    home.file(QStringLiteral("Documents/Report.pdf"), "new");
    home.file(QStringLiteral("Documents/Report (2).pdf"), "newer");
    // A dangling link holds its name too: moving onto it would replace it.
    home.symlink(QStringLiteral("Documents/notes"), home.path(QStringLiteral("gone")));

    const auto result = run(home, files);
    EXPECT_EQ(result, (HistoryRestore::Result{0, {true, true}, 2}));
    EXPECT_EQ(readAll(report), "new");
    EXPECT_EQ(readAll(home.path(QStringLiteral("Documents/Report (2).pdf"))), "newer");
    EXPECT_EQ(readAll(home.path(QStringLiteral("Documents/Report (3).pdf"))), "old");
    EXPECT_TRUE(QFileInfo(notes).isSymLink());
    EXPECT_EQ(readAll(home.path(QStringLiteral("Documents/notes (2)"))), "old notes");
}

TEST(HistoryRestore, MissingFoldersAreMadeUnlessOneWouldBeAPackageOrAContainer)
{
    const struct {
        const char* item;    // made, moved to the Trash, then
        const char* removed; // this folder is deleted (or, with `blocker`, replaced by a file)
        bool blocker;
        bool back;
        const char* absent; // must not exist afterwards
    } cases[] = {
        {"Documents/old/deep/a.txt", "Documents/old", false, true, nullptr},
        {"Documents/Photos.old/a.jpg", "Documents/Photos.old", false, true, nullptr},
        {"Applications/Foo.app/Contents/Resources/x", "Applications/Foo.app", false, false, "Applications/Foo.app"},
        {"Music/Mix.LOGICX/Alternatives/a", "Music/Mix.LOGICX", false, false, "Music/Mix.LOGICX"},
        {"Library/Containers/com.x/Data/Library/Caches/c", "Library/Containers/com.x", false, false,
         "Library/Containers/com.x"},
        {"Library/Group Containers/group.x/Library/c", "Library/Group Containers/group.x", false, false,
         "Library/Group Containers/group.x"},
        // The container itself is still there: only its inside is made again.
        {"Library/Containers/com.y/Data/Library/c", "Library/Containers/com.y/Data", false, true, nullptr},
        {"Notes/today.txt", "Notes", true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        test::TestHome home;
        const QString item = home.file(QString::fromUtf8(c.item), "x");
        const QList<TrashedFile> files{trashAsCleanUp(item)};
        const QString removed = home.path(QString::fromUtf8(c.removed));
        QDir(removed).removeRecursively();
        if (c.blocker)
            home.file(QString::fromUtf8(c.removed), "a file where the folder was");

        const auto result = run(home, files);
        EXPECT_EQ(result.failed, c.back ? 0 : 1);
        EXPECT_EQ(readAll(item), c.back ? QByteArray("x") : QByteArray());
        EXPECT_EQ(there(files[0].trashed), !c.back) << "a failed item stays in the Trash";
        if (c.absent) {
            EXPECT_FALSE(there(home.path(QString::fromUtf8(c.absent))));
        }
    }
}

// A folder on the way back that became a link (another user swapped it, or a link was put there)
// leads nowhere: the item stays where it was moved to, restorable later, and nothing lands, nor is
// any folder made, where the link points.
TEST(HistoryRestore, AFolderOnTheWayBackThatIsNowALinkIsNotFollowed)
{
    const struct {
        const char* name;
        const char* item;    // made, then moved to the Trash (or collected into Pictures)
        const char* removed; // then this folder is deleted, if any, so the restore has to make it
        const char* swapped; // and this one is moved aside, with a link to "elsewhere" in its place
        bool collected;
    } cases[] = {
        {"its own folder", "Documents/old/a.txt", nullptr, "Documents/old", false},
        {"a folder above it", "Documents/old/deep/a.txt", nullptr, "Documents", false},
        {"above a folder to be made", "Documents/old/deep/a.txt", "Documents/old/deep", "Documents/old", false},
        {"a collected screenshot's folder", "Desktop/shot.png", nullptr, "Desktop", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHome home;
        const QString item = home.file(QString::fromUtf8(c.item), "x");
        TrashedFile f;
        if (c.collected) {
            const QString moved = home.dir(QStringLiteral("Pictures/Shots")) + QStringLiteral("/shot.png");
            ASSERT_TRUE(QFile::rename(item, moved));
            f = TrashedFile{item, moved, 1, FS::fileNumber(moved), false};
        } else {
            f = trashAsCleanUp(item);
        }
        const QString swapped = home.path(QString::fromUtf8(c.swapped));
        if (c.removed)
            QDir(home.path(QString::fromUtf8(c.removed))).removeRecursively();
        ASSERT_TRUE(QFile::rename(swapped, swapped + QStringLiteral(".real")));
        const QString elsewhere = home.dir(QStringLiteral("elsewhere"));
        const QString link = home.symlink(QString::fromUtf8(c.swapped), elsewhere);
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a link another owner";
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0); // made by someone else

        const auto result = run(home, {f});
        EXPECT_EQ(result, (HistoryRestore::Result{1, {false}, 0}));
        EXPECT_EQ(readAll(f.trashed), "x") << "the item stays, restorable later";
        if (!c.collected) {
            EXPECT_TRUE(QFileInfo::exists(trashInfoOf(f.trashed)));
        }
        EXPECT_TRUE(QDir(elsewhere).isEmpty()) << QDir(elsewhere).entryList().join(QLatin1Char(' ')).toStdString();
    }
}

TEST(HistoryRestore, TheUsersOwnLinkOnTheWayBackIsTheWayItCame)
{
    // Documents kept on another disk, reached through the user's own link; a folder below it is gone.
    test::TestHome home;
    const QString real = home.dir(QStringLiteral("disk/Documents"));
    home.symlink(QStringLiteral("Documents"), real);
    home.file(QStringLiteral("Documents/old/a.txt"), "x");
    // The clean-up moves the resolved file and records the path as the user sees it.
    TrashedFile f = trashAsCleanUp(real + QStringLiteral("/old/a.txt"));
    f.original = home.path(QStringLiteral("Documents/old/a.txt"));
    QDir(real + QStringLiteral("/old")).removeRecursively();

    EXPECT_EQ(run(home, {f}), (HistoryRestore::Result{0, {true}, 0}));
    EXPECT_EQ(readAll(real + QStringLiteral("/old/a.txt")), "x");
}

// An item gone from the Trash counts as already back only for a record no restore has tried, and only
// when what is at its original path is the very item that was moved (its file number); whatever an
// application made there again is not it.
TEST(HistoryRestore, ItemsGoneFromTheTrashOrReplacedThere)
{
    enum class AtTrashed { item, nothing, otherFile };
    enum class AtHome { nothing, theItem, madeAgain };
    const struct {
        const char* name;
        AtTrashed atTrashed;
        std::optional<bool> flag;
        AtHome atHome; // what is at the original path before the restore
        bool recordNumber;
        bool back;
    } cases[] = {
        {"in the Trash", AtTrashed::item, false, AtHome::nothing, true, true},
        {"no number recorded", AtTrashed::item, std::nullopt, AtHome::nothing, false, true},
        {"Trash emptied", AtTrashed::nothing, false, AtHome::nothing, true, false},
        {"put back by hand, never tried", AtTrashed::nothing, std::nullopt, AtHome::theItem, true, true},
        {"made again by an application, never tried", AtTrashed::nothing, std::nullopt, AtHome::madeAgain, true, false},
        // Nothing tells that what is at home is the item.
        {"put back by hand, never tried, no number recorded", AtTrashed::nothing, std::nullopt, AtHome::theItem, false,
         false},
        {"gone, never tried, nothing at home", AtTrashed::nothing, std::nullopt, AtHome::nothing, true, false},
        // After a failed attempt whatever is at home may be something else.
        {"put back by hand after a failed attempt", AtTrashed::nothing, false, AtHome::theItem, true, false},
        {"another file in its place", AtTrashed::otherFile, false, AtHome::nothing, true, false},
        {"already restored", AtTrashed::nothing, true, AtHome::nothing, true, true},
    };
    test::TestHome home;
    QList<TrashedFile> files;
    qsizetype stranger = -1;
    for (const auto& c : cases) {
        const QString original = home.file(QStringLiteral("Documents/") + QString::fromUtf8(c.name), "original");
        TrashedFile f = trashAsCleanUp(original);
        f.restored = c.flag;
        if (!c.recordNumber)
            f.fileID.reset();
        // Anything new is made while the item still exists, or it could get the freed file number.
        const QString other = home.file(QStringLiteral("stranger"), "stranger");
        if (c.atHome == AtHome::madeAgain)
            home.file(QDir(home.root()).relativeFilePath(original), "made again");
        if (c.atHome == AtHome::theItem)
            QFile::rename(f.trashed, original);
        else if (c.atTrashed != AtTrashed::item)
            QFile::remove(f.trashed);
        if (c.atTrashed == AtTrashed::otherFile) {
            QFile::rename(other, f.trashed);
            stranger = files.size();
        }
        files << f;
    }

    const auto result = run(home, files);
    int failed = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_EQ(result.back.value(i), cases[i].back) << cases[i].name;
        failed += cases[i].back ? 0 : 1;
    }
    EXPECT_EQ(result.failed, failed);
    EXPECT_EQ(result.renamed, 0);
    EXPECT_EQ(readAll(files[stranger].trashed), "stranger") << "a stranger is never moved";
    EXPECT_FALSE(there(files[stranger].original));
    EXPECT_EQ(readAll(files[4].original), "made again") << "what an application made is left as it is";
}

TEST(HistoryRestore, EmptiedCollectionFoldersUnderPicturesGoAndNothingElse)
{
    test::TestHome home;
    // Collected screenshots were moved, not trashed: their "trashed" path is in the collection.
    auto collected = [&home](const QString& from, const QString& into) {
        const QString original = home.file(from, "png");
        const QString moved = home.path(into);
        QDir().mkpath(QFileInfo(moved).path());
        EXPECT_TRUE(QFile::rename(original, moved));
        return TrashedFile{original, moved, 4096, FS::fileNumber(moved), false};
    };
    const QList<TrashedFile> files{
        collected(QStringLiteral("Desktop/a.png"), QStringLiteral("Pictures/Shots/2024-05/a.png")),
        collected(QStringLiteral("Desktop/b.png"), QStringLiteral("Pictures/Shots/2024-06/b.png")),
        collected(QStringLiteral("Desktop/c.png"), QStringLiteral("Pictures/Kept/2024-05/c.png")),
        collected(QStringLiteral("Desktop/d.png"), QStringLiteral("Pictures/d.png")),
        // Only sharing the first characters of the Pictures path is not being inside it.
        collected(QStringLiteral("Desktop/e.png"), QStringLiteral("Pictures2/Shots/e.png")),
        // A folder that merely looks like a Trash: its neighbour "info" is the user's.
        collected(QStringLiteral("Desktop/f.png"), QStringLiteral("Pictures/Odd/files/f.png")),
    };
    home.file(QStringLiteral("Pictures/Kept/.keep"), "");
    const QString userInfo = home.file(QStringLiteral("Pictures/Odd/info/f.png.trashinfo"), "user data");

    const auto result = run(home, files);
    EXPECT_EQ(result.failed, 0);
    for (const TrashedFile& f : files)
        EXPECT_EQ(readAll(f.original), "png") << f.original.toStdString();
    EXPECT_FALSE(there(home.path(QStringLiteral("Pictures/Shots"))));
    EXPECT_FALSE(there(home.path(QStringLiteral("Pictures/Kept/2024-05"))));
    EXPECT_TRUE(there(home.path(QStringLiteral("Pictures/Kept/.keep")))) << "a hidden file keeps its folder";
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Pictures"))).isDir()) << "Pictures itself always stays";
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Pictures2/Shots"))).isDir());
    EXPECT_EQ(readAll(userInfo), "user data");
    EXPECT_FALSE(there(home.path(QStringLiteral("Pictures/Odd/files"))));
}

// Pictures is where the desktop keeps it: a collection in ~/Bilder is tidied up just the same, and
// ~/Bilder itself stays.
TEST(HistoryRestore, EmptiedCollectionFoldersGoInAPicturesFolderOfAnyName)
{
    test::TestHome home;
    home.userDirs({{QStringLiteral("PICTURES"), QStringLiteral("Bilder")}});
    const QString original = home.file(QStringLiteral("Desktop/a.png"), "png");
    const QString moved = home.path(QStringLiteral("Bilder/Bildschirmfotos/2024-05/a.png"));
    QDir().mkpath(QFileInfo(moved).path());
    ASSERT_TRUE(QFile::rename(original, moved));
    const auto result = run(home, {TrashedFile{original, moved, 4096, FS::fileNumber(moved), false}});
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(readAll(original), "png");
    EXPECT_FALSE(there(home.path(QStringLiteral("Bilder/Bildschirmfotos"))));
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Bilder"))).isDir());
}

TEST(HistoryRestore, PackageNamesAreTheFixedListInAnyCase)
{
    for (const char* name :
         {"Foo.app", "Lib.fcpbundle", "X.PhotosLibrary", "a.musiclibrary", "b.bundle", "C.framework", "d.plugin",
          "e.logicx", "f.band", "g.component", "h.vst", "i.VST3", "j.xcodeproj", "k.savedstate"})
        EXPECT_TRUE(HistoryRestore::isPackageName(QString::fromUtf8(name))) << name;
    for (const char* name : {"app", "Photos.old", "x.apps", "notes", "y.kext"})
        EXPECT_FALSE(HistoryRestore::isPackageName(QString::fromUtf8(name))) << name;
}
