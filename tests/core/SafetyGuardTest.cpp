// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyGuard.h"
#include "core/AppPaths.h"
#include "core/Trasher.h"
#include "platform/LinuxTrash.h"

#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tidora;

namespace {

// An empty reason: the path may go.
struct Case {
    QString path;
    QString reason;
    // Set passed on to blockReason as its second argument. It matters to the Apple data rows,
    // where naming com.apple.Music frees a path that is blocked without it; left out, the set is
    // empty.
    QSet<QString> removing = {};
};

// Folds "no reason" into an empty string, so a row with "" expects blockReason to return no value.
// Each row is an EXPECT, not an ASSERT, so one wrong verdict does not hide those after it, and the
// path printed with a failure tells which row it was.
void expectTable(const QList<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(SafetyGuard::blockReason(c.path, c.removing).value_or(QString()).toStdString(),
                  c.reason.toStdString())
            << c.path.toStdString();
}

// Resolves links in the home's own path, because the reasons compared below spell out full paths:
// with a temporary folder that is itself reached through a link, the plain root would not match
// them. The home must exist by then, as canonicalFilePath gives an empty string for a missing
// path.
QString homeAsGuardSeesIt(const test::TestHome& home)
{
    return QFileInfo(home.root()).canonicalFilePath();
}

} // namespace

TEST(SafetyGuard, EveryRuleOnItsExamples)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    // The three readable bundles differ in identifier, and the rows of group 9 expect three
    // verdicts for them: built-in, Tidora itself and free to go.
    home.app(QStringLiteral("Applications/Safari.app"), QStringLiteral("com.apple.Safari"));
    home.app(QStringLiteral("Applications/Tidora.app"), SafetyGuard::ownBundleId());
    home.app(QStringLiteral("Applications/Other.app"), QStringLiteral("com.example.other"));
    // No identifier can be read from this text. The table expects such a bundle to be free to go,
    // just like Missing.app, which is never created.
    home.file(QStringLiteral("Applications/Broken.app/Contents/Info.plist"), "not a plist");
    // The return type is spelled out so that a finished QString comes back even where Qt's string
    // builder is switched on; its lazy expression could refer to a temporary that is gone once the
    // lambda returns.
    const auto protectedF = [](const QString& f) -> QString { return QStringLiteral("protected folder ") + f; };
    const auto zone = [](const QString& z) -> QString { return QStringLiteral("forbidden zone ") + z; };

    // A reason names the guarded folder, not the path asked about: /Library/Audio is refused for
    // /Library/Audio/Plug-Ins, which would go with it. In group 7 an identifier in the set also
    // covers names that continue it after a dot, so com.apple.Music frees com.apple.Music.helper
    // but not com.apple.Musical, while the group container stays blocked even with both spellings
    // of its name in the set. Suffixes match in any case, as Backup.SparseBundle and Foo.APP show.
    expectTable({
        // 1. shallow
        {"/Applications", "too shallow"},
        {"/Users", "too shallow"},
        {"/", "too shallow"},
        {"Library/Caches/x", "too shallow"},
        // 2. protected folders and their parents
        {h, protectedF(h)},
        {QFileInfo(h).path(), protectedF(h)},
        {h + "/Library", protectedF(h + "/Library")},
        {h + "/Library/Caches", protectedF(h + "/Library/Caches")},
        {h + "/Downloads", protectedF(h + "/Downloads")},
        {h + "/Library/Preferences", protectedF(h + "/Library/Preferences")},
        {"/Users/Shared", protectedF("/Users/Shared")},
        {"/Library/Audio/Plug-Ins", protectedF("/Library/Audio/Plug-Ins")},
        {"/Library/Audio", protectedF("/Library/Audio/Plug-Ins")},
        {h + "/Library/Caches/com.example.tool", ""},
        {h + "/Library/Caches/com.example.tool/deep/er", ""},
        // 3. template category folders
        {h + "/Movies/Motion Templates.localized/Titles.localized", "template category folder"},
        {"/Library/Application Support/Final Cut Pro/Templates.localized/Effects.localized",
         "template category folder"},
        {h + "/Movies/Motion Templates.localized/Titles.localized/Mine", ""},
        // 4. forbidden zones; on Linux /var, /tmp and /etc are simply outside the allowed places
        {h + "/.Trash/x", zone(h + "/.Trash")},
        {h + "/.ssh/id_ed25519", zone(h + "/.ssh")},
        {h + "/Library/Application Support/Tidora/history.json", zone(h + "/Library/Application Support/Tidora")},
        {"/usr/local/x", zone("/usr")},
        {"/Library/Frameworks/X.framework", zone("/Library/Frameworks")},
        {"/Users/Shared/adi/x", zone("/Users/Shared/adi")},
        {"/var/folders/ab/x", "outside allowed places"},
        {"/etc/hosts", "outside allowed places"},
        {"/tmp/x", "outside allowed places"},
        // 5. library packages
        {h + "/Pictures/Photos Library.photoslibrary", "library package"},
        {h + "/Pictures/Photos Library.photoslibrary/originals/a.heic", "library package"},
        {"/Volumes/Disk/Backup.SparseBundle", "library package"},
        // 6. place rules
        {h + "/.zshrc", "hidden item in home"},
        {h + "/.config/x", ""},
        {h + "/Library/Saved Application State", "user Library folder"},
        {h + "/Library/com.apple.foo", "user Library folder"},
        {h + "/Library/Foo", ""},
        {"/Library/Caches", "system Library folder"},
        {"/Library/Caches/com.example", ""},
        {"/Volumes/Disk", "volume or shared root"},
        {"/Volumes/Disk/old.dmg", ""},
        {"/srv/x", "outside allowed places"},
        {"/home/someone-else/x", "outside allowed places"},
        // 7. Apple data
        {h + "/Library/Caches/com.apple.Safari/x", ""},
        {h + "/Library/Caches/com.apple.Music", "Apple data com.apple.Music"},
        {h + "/Library/Caches/com.apple.Music", "", {"com.apple.Music"}},
        {h + "/Library/Caches/com.apple.Music.helper", "", {"com.apple.Music"}},
        {h + "/Library/Caches/com.apple.Musical", "Apple data com.apple.Musical", {"com.apple.Music"}},
        {h + "/Library/Containers/com.apple.mail/Data/Library/Mail Downloads/a.pdf", ""},
        {h + "/Library/Group Containers/group.com.apple.notes/x", "Apple data group.com.apple.notes"},
        {h + "/Library/Group Containers/group.com.apple.notes/x",
         "Apple data group.com.apple.notes",
         {"com.apple.notes", "group.com.apple.notes"}},
        {h + "/Library/Caches/com.apple.InstallAssistant.Seed", ""},
        // 8. inside an application bundle
        {"/Applications/Foo.app/Contents/Info.plist", "inside an app bundle"},
        {"/Applications/Foo.APP", ""},
        // 9. protected applications
        {h + "/Applications/Safari.app", "built-in Apple app"},
        {h + "/Applications/Tidora.app", "Tidora itself"},
        {h + "/Applications/Other.app", ""},
        {h + "/Applications/Broken.app", ""},
        {h + "/Applications/Missing.app", ""},
    });
}

TEST(SafetyGuard, LinuxTrashFoldersOwnDataAndBadNames)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    const QString trash = QFileInfo(LinuxTrash::homeTrash()).absoluteFilePath();
    const QString data = AppPaths::dataDir();
    // The trash folders of a volume carry the user's number, so the rows are built from the real
    // one: for user 1000 they ask about .Trash-1000 and .Trash/1000.
    const uint uid = ::getuid();
    // The rows with ".." are refused, not resolved: x/.. would lead to Library/Caches, yet the
    // reason is "too shallow" and not that protected folder. A "." or a trailing slash does no
    // harm. A suffix that is no user number, as in .Trash-backup, leaves an ordinary folder.
    expectTable({
        {trash + "/files/x", "forbidden zone " + trash},
        {trash, "forbidden zone " + trash},
        {data + "/history.json", "forbidden zone " + data},
        {QStringLiteral("/Volumes/Disk/.Trash-%1/files/x").arg(uid),
         QStringLiteral("forbidden zone /Volumes/Disk/.Trash-%1").arg(uid)},
        {QStringLiteral("/Volumes/Disk/.Trash/%1/files/x").arg(uid), "forbidden zone /Volumes/Disk/.Trash"},
        {"/Volumes/Disk/.Trashes/501/x", "forbidden zone /Volumes/Disk/.Trashes"},
        {"/Volumes/Disk/.Trash-backup/x", ""},
        {h + "/Downloads/bad-" + QChar(QChar::ReplacementCharacter) + ".zip", "name not valid UTF-8"},
        {h + "/Library/Caches/x/../../.ssh", "too shallow"},
        {h + "/Library/Caches/x/..", "too shallow"},
        {h + "/Library/Caches/./x/", ""},
    });
    // The harmless parts are dropped from the spelling, so two ways to write one path come out the
    // same.
    EXPECT_EQ(SafetyGuard::normalized(h + "/Library/Caches/./x/"), h + "/Library/Caches/x");
}

// Users who keep the Trash or an application's data on another disk or in a synced folder link them
// there: the real folders hold the same records and the same history.
TEST(SafetyGuard, TrashAndOwnDataKeptBehindALinkAreGuardedWhereTheyReallyAre)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    // Both places have to be empty before the links are made, since a symlink cannot be created
    // where a folder already stands.
    QDir(home.path(QStringLiteral(".local/share/Tidora"))).removeRecursively();
    QDir(home.path(QStringLiteral(".local/share/Trash"))).removeRecursively();
    home.dir(QStringLiteral("Sync/Tidora"));
    home.dir(QStringLiteral("Sync/Trash/files"));
    home.dir(QStringLiteral("Kept/Trash/files"));
    home.symlink(QStringLiteral(".local/share/Tidora"), home.path(QStringLiteral("Sync/Tidora")));
    home.symlink(QStringLiteral(".local/share/Trash"), home.path(QStringLiteral("Kept/Trash")));
    const QString data = h + "/Sync/Tidora";
    const QString trash = h + "/Kept/Trash";
    // Reasons name the real folder even when the question comes through the link: the last row
    // asks about .local/share/Tidora and is answered with Sync/Tidora. Only the guarded folder and
    // those above it are held back, so notes.txt beside it may go.
    expectTable({
        {data + "/history.json", "forbidden zone " + data},
        {data, "forbidden zone " + data},
        {trash + "/files/x", "forbidden zone " + trash},
        {trash, "forbidden zone " + trash},
        // Moving the folder that holds them would carry them off too.
        {h + "/Sync", "protected folder " + h + "/Sync"},
        {h + "/Kept", "protected folder " + h + "/Kept"},
        {h + "/Sync/notes.txt", ""},
        {h + "/.local/share/Tidora/history.json", "forbidden zone " + data},
    });
}

TEST(SafetyGuard, LinksAreJudgedWhereTheyLieAndFoldersOnTheWayWhereTheyLead)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    home.symlink(QStringLiteral("root"), QStringLiteral("/"));
    home.symlink(QStringLiteral("Desktop/link"), QStringLiteral("/System"));
    home.dir(QStringLiteral("Library/Caches"));
    home.symlink(QStringLiteral("work"), home.path(QStringLiteral("Library")));
    home.dir(QStringLiteral(".ssh"));
    // The last part of a path is taken as it lies, while links before it are followed. So
    // work/Caches becomes Library/Caches and is protected, and root/usr becomes /usr, a single
    // step below the root and thus too shallow. The fifth row leaves through the link to / and
    // comes back into the home, where the usual protection meets it again.
    expectTable({
        {h + "/root", ""},                // moving the link moves only the link
        {h + "/root/usr", "too shallow"}, // …but through it lies /usr
        {h + "/root/usr/share/doc", "forbidden zone /usr"},
        {h + "/root/srv/x", "outside allowed places"},
        {h + "/root" + h + "/Library", "protected folder " + h + "/Library"},
        {h + "/Desktop/link", ""},
        {h + "/work/Caches", "protected folder " + h + "/Library/Caches"},
        {h + "/work/Caches/com.example", ""},
    });
    // The link on the way is replaced by its target, so the result no longer mentions the home at
    // all.
    EXPECT_EQ(SafetyGuard::normalized(h + "/root/usr/share"), QStringLiteral("/usr/share"));
}

TEST(SafetyGuard, FolderSwappedForALinkAfterTheScan)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    const QString data = home.dir(QStringLiteral("Library/Caches/com.example/data"));
    home.file(QStringLiteral("Library/Caches/com.example/data/blob"));
    home.file(QStringLiteral(".ssh/id_ed25519"), "secret");
    const QString target = h + QStringLiteral("/Library/Caches/com.example/data");
    const QString inner = target + QStringLiteral("/id_ed25519");
    // Both paths must be free while data is a real folder, or the later refusal would prove
    // nothing; hence ASSERT. The inner path names no file yet, as only blob lies there: a path
    // need not exist to be judged.
    ASSERT_FALSE(SafetyGuard::blockReason(target));
    ASSERT_FALSE(SafetyGuard::blockReason(inner));

    // Between the scan and the move the folder becomes a link to the keys.
    QDir(data).removeRecursively();
    // Neither string changes from here on, only what lies on disk. A verdict remembered from the
    // first calls would now be wrong for the inner path, so the guard has to look at the folders
    // again each time.
    home.symlink(QStringLiteral("Library/Caches/com.example/data"), home.path(QStringLiteral(".ssh")));
    EXPECT_EQ(SafetyGuard::blockReason(inner), QStringLiteral("forbidden zone ") + h + QStringLiteral("/.ssh"));
    EXPECT_FALSE(SafetyGuard::blockReason(target)) << "the link itself may go…";

    const TrashResult r = QCoro::waitFor(Trasher::recycle({target}));
    // Has to stop the test on failure, because first() may not be called on an empty list.
    ASSERT_EQ(r.moved.size(), 1);
    // The moved path is looked at after the move: still being a link shows that the link itself
    // was taken and not the folder it led to.
    EXPECT_TRUE(QFileInfo(r.moved.first()).isSymLink()) << "…and only the link goes";
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral(".ssh/id_ed25519"))));
}

TEST(SafetyGuard, NameThatIsNotUtf8IsNeverOfferedNorMoved)
{
    test::TestHome home;
    const QString folder = home.dir(QStringLiteral("Library/Caches/com.example"));
    // In Latin-1 the byte E9 is an accented e. In UTF-8 it opens a sequence of three bytes, and
    // the dot after it cannot continue one, so the name does not decode.
    const QByteArray raw = test::rawFile(folder, QByteArray("latin1-caf\xe9.bin"));
    // Qt's own listing leaves such names out; a listing by bytes hands them up decoded with U+FFFD.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    // Decoding loses the original byte: encoded again, U+FFFD gives the bytes EF BF BD, which
    // spell another name. That is why the path cannot lead back to the file.
    const QString asListed = QFile::decodeName(raw);

    EXPECT_EQ(SafetyGuard::blockReason(asListed), QStringLiteral("name not valid UTF-8"));
    const TrashResult r = QCoro::waitFor(Trasher::recycle({asListed}));
    EXPECT_TRUE(r.moved.isEmpty()) << "the decoded path names no file";
    // Checks with the raw bytes, since no QString path reaches this file; 0 means it is still
    // there.
    EXPECT_EQ(::access(raw.constData(), F_OK), 0);
}

// A Linux home keeps its own folders under names the desktop chose, in the user's language; they and
// the places Linux programs keep their data are as protected as ~/Documents, and so is Tidora itself.
TEST(SafetyGuard, LinuxCounterpartsOfTheProtectedFolders)
{
    test::TestHome home;
    const QString h = homeAsGuardSeesIt(home);
    // Values may begin with $HOME or be absolute. The music folder lies in /srv, which the first
    // table puts outside the allowed places; listed here, it is expected to be refused as a
    // protected folder instead.
    home.file(QStringLiteral(".config/user-dirs.dirs"), QStringLiteral("# written by xdg-user-dirs-update\n"
                                                                       "XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n"
                                                                       "XDG_DOWNLOAD_DIR=\"$HOME/다운로드\"\n"
                                                                       "XDG_MUSIC_DIR=\"/srv/음악\"\n"
                                                                       "XDG_TEMPLATES_DIR=relative/ignored\n")
                                                            .toUtf8());
    // The running test program stands in for the installed application: its own file is protected,
    // and so is the folder holding it. Links are resolved because the reason is compared as text.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString exeDir = QFileInfo(exe).path();
    const auto protectedF = [](const QString& f) -> QString { return QStringLiteral("protected folder ") + f; };
    // Decomposition splits each Hangul syllable into its letters, here two characters into five.
    // Both forms look alike but compare unequal, and the ASSERT makes sure the row below really
    // tries a second spelling. Its reason still shows the composed form from the settings file.
    const QString decomposed = QStringLiteral("문서").normalized(QString::NormalizationForm_D);
    ASSERT_NE(decomposed, QStringLiteral("문서"));

    // A folder's own protection is named before that of a folder inside it: .var is refused as
    // .var although .var/app is protected too, while .local, not listed itself, is refused for
    // .local/share. What lies inside these folders may go. The hidden names allowed in the home
    // match whole, so .xsession-errors.older and .thumbnails2 stay blocked.
    expectTable({
        {h + "/문서", protectedF(h + "/문서")},
        {h + "/" + decomposed, protectedF(h + "/문서")},
        {h + "/문서/report.pdf", ""},
        {h + "/다운로드", protectedF(h + "/다운로드")},
        {"/srv/음악", protectedF("/srv/음악")},
        {h + "/.local/share", protectedF(h + "/.local/share")},
        {h + "/.local", protectedF(h + "/.local/share")},
        {h + "/.local/share/org.example.Tool/cache", ""},
        {h + "/.config", protectedF(h + "/.config")},
        {h + "/.config/org.example.Tool/old.log", ""},
        {h + "/snap", protectedF(h + "/snap")},
        {h + "/snap/firefox/common/.cache", ""},
        {h + "/.var", protectedF(h + "/.var")},
        {h + "/.var/app/org.example.Tool/cache", ""},
        {h + "/.var/app", protectedF(h + "/.var/app")},
        {h + "/.var/app/org.example.Tool", ""},
        {h + "/.cache", protectedF(h + "/.cache")},
        {h + "/.cache/pip", ""},
        {h + "/.local/state", protectedF(h + "/.local/state")},
        {h + "/.local/state/nvim/log", ""},
        // The session's logs and the old thumbnail folder are the only hidden items of the home a
        // clean-up may move.
        {h + "/.xsession-errors", ""},
        {h + "/.xsession-errors.old", ""},
        {h + "/.xsession-errors.older", "hidden item in home"},
        {h + "/.thumbnails", ""},
        {h + "/.thumbnails2", "hidden item in home"},
        {h + "/.steam", "hidden item in home"},
        {h + "/.bash_history", "hidden item in home"},
        {exe, protectedF(exe)},
        {exeDir, protectedF(exeDir)},
    });
}

// The folders where a Linux desktop mounts volumes are /Volumes: the volume itself stays, what is on
// it may go; the folders that hold the volumes are protected.
TEST(SafetyGuard, LinuxVolumesAreVolumes)
{
    test::TestHome home;
    // Placed beside the home, not in it, where the home's own rules would answer first. The name
    // is derived from the home's, so tests running side by side keep apart: a home /tmp/ab gives
    // /tmp/volumes-ab.
    const QString root =
        QFileInfo(home.root()).canonicalPath() + QStringLiteral("/volumes-") + QFileInfo(home.root()).fileName();
    QDir().mkpath(root + QStringLiteral("/media/ann/Disk/Projects"));
    QDir().mkpath(root + QStringLiteral("/mnt/data"));
    // Starts from the real places and swaps only the volume parents, so the rows do not depend on
    // what this machine has mounted.
    SafetyGuard::Places places = SafetyGuard::Places::current();
    places.volumeParents = {root + QStringLiteral("/media/ann"), root + QStringLiteral("/mnt")};
    struct Row {
        QString path;
        QString reason;
    };
    // A volume is a folder directly below a listed parent. Only ann's media folder is listed, so
    // bob's disk beside it is outside the allowed places. The trash number is fixed at 1000 and
    // must be blocked whichever user runs the test.
    const Row rows[] = {
        {root + "/media/ann/Disk", "volume or shared root"},
        {root + "/media/ann/Disk/Projects", ""},
        {root + "/media/ann/Disk/old.deb", ""},
        {root + "/mnt/data", "volume or shared root"},
        {root + "/mnt/data/x", ""},
        {root + "/media/bob/Disk/x", "outside allowed places"},
        {root + "/media/ann/Disk/.Trash-1000/files/x", "forbidden zone " + root + "/media/ann/Disk/.Trash-1000"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SafetyGuard::blockReason(r.path, {}, places).value_or(QString()), r.reason) << r.path.toStdString();
    // The tree is not inside the home, so it is removed by hand; the loop uses EXPECT so that a
    // failed row still gets here.
    QDir(root).removeRecursively();

    // From here on the machine's own list is read. Its entries vary, so beyond /mnt each parent is
    // only required to be blocked, for whatever reason.
    const QStringList real = SafetyGuard::volumeParents();
    EXPECT_TRUE(real.contains(QStringLiteral("/mnt")));
    for (const QString& parent : real)
        EXPECT_TRUE(SafetyGuard::blockReason(parent)) << parent.toStdString();
}
