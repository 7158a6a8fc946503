// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"
#include "core/FS.h"
#include "core/Permissions.h"
#include "core/StorageInfo.h"
#include "platform/Metadata.h"

#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tidora;

TEST(FSHelpers, UniqueURLCountsUpAndKeepsTheRightExtension)
{
    test::TestHome home;
    home.file(QStringLiteral("Report.pdf"));
    home.file(QStringLiteral("Report (2).pdf"));
    home.dir(QStringLiteral("Old.app"));
    home.dir(QStringLiteral("Photos.old"));
    home.file(QStringLiteral("notes"));
    home.file(QStringLiteral(".bashrc"));
    home.symlink(QStringLiteral("dangling.txt"), home.path(QStringLiteral("nowhere")));
    home.file(QStringLiteral("archive.tar.gz"));

    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"free.txt", "free.txt"},
        {"Report.pdf", "Report (3).pdf"},
        {"Old.app", "Old (2).app"},
        {"Photos.old", "Photos.old (2)"},
        {"notes", "notes (2)"},
        {".bashrc", ".bashrc (2)"},
        {"dangling.txt", "dangling (2).txt"}, // a dangling link still takes its name
        {"archive.tar.gz", "archive.tar (2).gz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FS::uniqueURL(home.path(QString::fromUtf8(c.given))), home.path(QString::fromUtf8(c.expected)))
            << c.given;

    for (int n = 2; n <= 999; ++n)
        home.file(QStringLiteral("full (%1).txt").arg(n), 0);
    home.file(QStringLiteral("full.txt"), 0);
    const QString fallback = FS::uniqueURL(home.path(QStringLiteral("full.txt")));
    EXPECT_TRUE(fallback.endsWith(QStringLiteral(".txt")));
    EXPECT_EQ(QFileInfo(fallback).completeBaseName().size(), 36) << "a UUID name";
    EXPECT_FALSE(QFileInfo::exists(fallback));
}

// A name already at the file system's 255 bytes still gets a free numbered name that fits: the
// base gives way, cut between characters, and the extension stays.
TEST(FSHelpers, UniqueURLOfANameAtTheLimitStillFits)
{
    const struct {
        const char* what;
        QString name;
        QString suffix;
    } cases[] = {
        {"ascii", QString(251, QLatin1Char('a')) + QStringLiteral(".txt"), QStringLiteral(".txt")},
        {"three-byte characters", QString(83, QChar(0xAC00)) + QStringLiteral(".md"), QStringLiteral(".md")},
        {"four-byte characters", QString::fromUcs4(std::u32string(62, U'\U0001F600').c_str()) + QStringLiteral(".png"),
         QStringLiteral(".png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        ASSERT_GE(QFile::encodeName(c.name).size(), 250);
        ASSERT_LE(QFile::encodeName(c.name).size(), 255);
        home.file(c.name, "taken");
        for (int n = 2; n <= 3; ++n) {
            const QString free = FS::uniqueURL(home.path(c.name));
            const QString name = free.section(QLatin1Char('/'), -1);
            const QByteArray bytes = QFile::encodeName(name);
            EXPECT_LE(bytes.size(), 255);
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "cut between characters";
            EXPECT_TRUE(name.endsWith(QStringLiteral(" (%1)").arg(n) + c.suffix)) << name.toStdString();
            QFile made(free);
            ASSERT_TRUE(made.open(QIODevice::NewOnly)) << "the name can be made: " << made.errorString().toStdString();
        }
    }
}

// A name at the limit whose extension alone leaves no room for the number still gets a numbered name
// that fits, also once every number is taken: the extension gives way too, a whole character at a
// time (an accent written as its own code point goes with its letter).
TEST(FSHelpers, UniqueURLShortensALongExtensionToFit)
{
    const QString precomposed = QString(126, QChar(0xE9));
    QString decomposed;
    for (int i = 0; i < 84; ++i)
        decomposed += QStringLiteral("e\u0301");
    const struct {
        const char* what;
        QString extension;
    } cases[] = {
        {"two-byte characters", precomposed + QLatin1Char('x')},
        {"letters with a combining accent", decomposed + QLatin1Char('x')},
    };
    // The part of `name` after its first dot, which must begin the original extension and end between
    // two whole characters.
    const auto wholeStart = [](const QString& name, const QString& extension) {
        const QString kept = name.mid(name.indexOf(QLatin1Char('.')) + 1);
        return extension.startsWith(kept) && (kept.isEmpty() || kept.back() != QLatin1Char('e'));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        const QString name = QStringLiteral("a.") + c.extension;
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        home.file(name, "taken");

        const QString numbered = FS::uniqueURL(home.path(name)).section(QLatin1Char('/'), -1);
        EXPECT_LE(QFile::encodeName(numbered).size(), 255);
        EXPECT_TRUE(numbered.startsWith(QStringLiteral("a (2)."))) << numbered.toStdString();
        EXPECT_TRUE(wholeStart(numbered, c.extension)) << numbered.toStdString();

        // Every numbered name taken: the fallback's name fits as well.
        QString free;
        for (int n = 2; n <= 1000; ++n) {
            free = FS::uniqueURL(home.path(name));
            QFile made(free);
            ASSERT_TRUE(made.open(QIODevice::NewOnly)) << n << ": " << made.errorString().toStdString();
        }
        const QString fallback = free.section(QLatin1Char('/'), -1);
        EXPECT_EQ(fallback.indexOf(QLatin1Char('.')), 36) << "a UUID name: " << fallback.toStdString();
        EXPECT_TRUE(wholeStart(fallback, c.extension)) << fallback.toStdString();
    }
}

TEST(FSHelpers, OutermostAndIsInside)
{
    EXPECT_EQ(FS::outermost(QStringList{"/a/b", "/a", "/c", "/a"}), (QStringList{"/a", "/c"}));
    EXPECT_EQ(FS::outermost(QStringList{"/ab", "/a"}), (QStringList{"/ab", "/a"}));
    EXPECT_EQ(FS::outermost(QStringList{"/a/", "/a/./b"}), (QStringList{"/a/"}));

    struct Target {
        QString path;
        int tag;
    };
    const QList<Target> targets{{"/x/y", 1}, {"/x", 2}, {"/x", 3}, {"/z", 4}};
    const auto kept = FS::outermost(targets, [](const Target& t) { return t.path; });
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].tag, 2) << "the first target with a path wins";
    EXPECT_EQ(kept[1].tag, 4);
    // A trailing or doubled slash is the same path written differently, not a target to drop.
    const QList<Target> written{{"/q/", 1}, {"//r//s", 2}, {"/q/inner", 3}};
    const auto plain = FS::outermost(written, [](const Target& t) { return t.path; });
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].tag, 1);
    EXPECT_EQ(plain[1].tag, 2);

    const struct {
        const char* path;
        QSet<QString> set;
        bool inside;
    } cases[] = {
        {"/Users/ann/x", {"/Users/ann"}, true},   {"/Users/ann", {"/Users/ann"}, true},
        {"/Users/ann/x", {"/Users/an"}, false},   {"/Users/ann/x", {"/"}, false},
        {"/Users/ann2/x", {"/Users/ann"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FS::isInside(QString::fromUtf8(c.path), c.set), c.inside) << c.path;
}

TEST(FSHelpers, TildeCloudAndPackages)
{
    test::TestHome home;
    const QString h = AppPaths::home();
    EXPECT_EQ(FS::tilde(h), QStringLiteral("~"));
    EXPECT_EQ(FS::tilde(h + QStringLiteral("/Documents/a")), QStringLiteral("~/Documents/a"));
    EXPECT_EQ(FS::tilde(h + QStringLiteral("2/x")), h + QStringLiteral("2/x"));
    EXPECT_EQ(FS::lib(QStringLiteral("Caches/x")), h + QStringLiteral("/Library/Caches/x"));

    const struct {
        QString path;
        bool cloud;
    } cloud[] = {
        {h + "/Library/Mobile Documents/com~apple~CloudDocs/a.txt", true},
        {h + "/Library/CloudStorage/GoogleDrive-x/a", true},
        {h + "/work/OneDrive - Company/report.docx", true},
        {h + "/Dropbox/a", true},
        {h + "/구글 드라이브/a", true},
        {h + "/" + QStringLiteral("구글 드라이브").normalized(QString::NormalizationForm_D) + "/a", true},
        {h + "/Nextcloud/Photos/a.jpg", true},
        {h + "/OneDrive/a", true},
        {h + "/pCloudDrive/a", true},
        {h + "/MEGA/a", true},
        {h + "/Insync/me@example.com/a", true},
        {h + "/Dropbox (Personal)/Downloads/a", true},
        {h + "/Dropbox (Maestral)/a", true},
        {h + "/Nextcloud2/a", true},
        {h + "/ownCloud/a", true},
        {h + "/ownCloud (2)/a", true},
        {h + "/Seafile/My Library/a", true},
        {h + "/SynologyDrive/a", true},
        {h + "/Synology Drive/Downloads/a.zip", true},
        {h + "/pCloud Drive/a", true},
        {h + "/Synology Drive backup/a", false},
        {h + "/Synology/a", false},
        {"/run/user/1000/gvfs/google-drive:host=gmail.com,user=ann/a", true},
        {h + "/Boxes/a", false},
        {h + "/Nextcloud-old.tar", false},
        {h + "/Dropbox-old/a", false},
        {h + "/ownCloud backup/a", false},
        {h + "/Seafiles/a", false},
        {h + "/Documents/a", false},
    };
    for (const auto& c : cloud)
        EXPECT_EQ(FS::isCloud(c.path), c.cloud) << c.path.toStdString();

    home.file(QStringLiteral("Library/x.photoslibrary/y"));
    home.file(QStringLiteral("Documents/file"));
    home.file(QStringLiteral("top.txt"));
    home.file(QStringLiteral("Documents/fake.app"));
    home.file(QStringLiteral("Documents/fake.app-not/z"));
    EXPECT_TRUE(FS::insidePackage(home.path(QStringLiteral("Library/x.photoslibrary/y"))));
    EXPECT_FALSE(FS::insidePackage(home.path(QStringLiteral("Documents/file"))));
    EXPECT_FALSE(FS::insidePackage(home.path(QStringLiteral("top.txt"))));
    EXPECT_FALSE(FS::insidePackage(home.path(QStringLiteral("Documents/fake.app-not/z"))));
    EXPECT_FALSE(FS::insidePackage(home.path(QStringLiteral("Library/x.photoslibrary"))))
        << "the item itself is not tested";
}

TEST(FSHelpers, ItemFacts)
{
    test::TestHome home;
    const QString f = home.file(QStringLiteral("f.txt"));
    const QString link = home.symlink(QStringLiteral("l"), f);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1600000000);
    home.setTimes(QStringLiteral("f.txt"), when);

    EXPECT_EQ(FS::modified(f), when);
    EXPECT_FALSE(FS::modified(home.path(QStringLiteral("missing"))));
    EXPECT_TRUE(FS::isSymlink(link));
    EXPECT_FALSE(FS::isSymlink(f));
    const auto number = FS::fileNumber(f);
    ASSERT_TRUE(number);
    const QString renamed = home.path(QStringLiteral("renamed.txt"));
    ASSERT_TRUE(QFile::rename(f, renamed));
    EXPECT_EQ(FS::fileNumber(renamed), number) << "a move keeps the number a restore checks";
    ASSERT_TRUE(QFile::rename(renamed, f));
    EXPECT_NE(FS::fileNumber(link), FS::fileNumber(f)) << "the link's own number";
    EXPECT_FALSE(FS::fileNumber(home.path(QStringLiteral("missing"))));

    const QString dir = home.dir(QStringLiteral("d"));
    EXPECT_TRUE(FS::canList(dir));
    EXPECT_FALSE(FS::canList(f));
    EXPECT_FALSE(FS::canList(home.path(QStringLiteral("missing"))));
    test::FaultyDirReader reader;
    reader.refuse(dir, EACCES);
    EXPECT_FALSE(FS::canList(dir, reader));
}

TEST(FSHelpers, WasDownloadedReadsQuarantineOrOrigin)
{
    test::TestHome home;
    const QString plain = home.file(QStringLiteral("Downloads/plain.zip"));
    const QString marked = home.file(QStringLiteral("Downloads/marked.zip"));
    const QString fetched = home.file(QStringLiteral("Downloads/fetched.zip"));
    const QString emptyMark = home.file(QStringLiteral("Downloads/empty-mark.zip"));
    auto set = [](const QString& p, const char* name, const QByteArray& v) {
        return ::setxattr(QFile::encodeName(p).constData(), name, v.constData(), size_t(v.size()), 0) == 0;
    };
    if (!set(marked, "user.com.apple.quarantine", "0083;5f5e1000;Safari;"))
        GTEST_SKIP() << "no user extended attributes here";
    set(fetched, "user.xdg.origin.url", "https://example.com/fetched.zip");
    set(emptyMark, "user.com.apple.quarantine", "");
    EXPECT_FALSE(FS::wasDownloaded(plain));
    EXPECT_TRUE(FS::wasDownloaded(marked));
    EXPECT_TRUE(FS::wasDownloaded(fetched));
    EXPECT_FALSE(FS::wasDownloaded(emptyMark)) << "an empty mark is no mark";
    EXPECT_FALSE(FS::wasDownloaded(home.path(QStringLiteral("missing"))));
}

TEST(FSHelpers, FullDiskAccessProbe)
{
    test::TestHome home;
    test::FaultyDirReader reader;
    EXPECT_TRUE(Permissions::hasFullDiskAccess(reader)) << "no probe folder: nothing is protected here";

    const QString mail = home.dir(QStringLiteral("Library/Mail"));
    reader.refuse(mail, EPERM);
    EXPECT_FALSE(Permissions::hasFullDiskAccess(reader)) << "the only probe exists and cannot be listed";

    home.dir(QStringLiteral("Library/Containers/com.apple.stocks"));
    EXPECT_TRUE(Permissions::hasFullDiskAccess(reader)) << "another probe lists";
    EXPECT_TRUE(Permissions::hasFullDiskAccess());
}

TEST(FSHelpers, StorageOfTheStartupVolume)
{
    const StorageInfo info = StorageInfo::current();
    EXPECT_GT(info.total, 0);
    EXPECT_GT(info.available, 0);
    EXPECT_LE(info.available, info.total);
    EXPECT_EQ(StorageInfo::of(QStringLiteral("/no/such/volume")), StorageInfo{});
}

// A name that is not UTF-8 would read back as another file's path, so it is never offered.
TEST(FSHelpers, VisibleNamesLeaveOutHiddenAndUndecodableNames)
{
    const QList<QByteArray> listed = {
        "Zeta.txt", ".hidden", "caf\xc3\xa9", "bad\xff", ".", "half\xc3", "Alpha", "\xe2\x80\x8bspace",
    };
    const QStringList expected = {
        QStringLiteral("Zeta.txt"),
        QStringLiteral("café"),
        QStringLiteral("Alpha"),
        QStringLiteral("\u200Bspace"),
    };
    EXPECT_EQ(FS::visibleNames(listed), expected) << "listing order kept";
    EXPECT_TRUE(FS::visibleNames({}).isEmpty());
}
