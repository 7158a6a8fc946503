// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CloudFolders.h"
#include "core/FS.h"

#include "support/CloudFixtures.h"
#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
namespace cloud = test::CloudFixtures;

// Each sync client's own settings say where its folder is, whatever the folder is called (here a name
// with spaces and a letter outside ASCII): what lies in it is cloud storage, also reached through a
// link to it, and the folders beside and above it are not.
TEST(CloudFolders, EachClientsSettingsNameItsFolder)
{
    for (const cloud::Client client : cloud::clients()) {
        SCOPED_TRACE(cloud::name(client));
        test::TestHome h;
        const QString folder = h.dir(QStringLiteral("Work/Équipe Files"));
        h.dir(QStringLiteral("Work/Other"));
        const QString linked = h.symlink(QStringLiteral("Linked"), folder);
        EXPECT_FALSE(CloudFolders::read().contains(folder + QStringLiteral("/a.txt"))) << "before it is configured";

        cloud::configure(h, client, folder);
        const CloudFolders found = CloudFolders::read();
        EXPECT_TRUE(found.contains(folder));
        EXPECT_TRUE(found.contains(folder + QStringLiteral("/Downloads/a.txt")));
        EXPECT_FALSE(found.contains(h.path(QStringLiteral("Work/Other/a.txt"))));
        EXPECT_FALSE(found.contains(h.path(QStringLiteral("Work"))));
        EXPECT_FALSE(found.contains(h.path(QStringLiteral("Work/Équipe Files-old/a.txt"))));
        EXPECT_FALSE(FS::isCloud(linked + QStringLiteral("/a.txt"), found)) << "the link's own text names no folder";
        EXPECT_TRUE(FS::liesInCloud(linked + QStringLiteral("/a.txt"), found));
    }
}

// A synced folder that is itself a link counts where it leads too: an item found there by its real
// path is in it.
TEST(CloudFolders, AConfiguredLinkCountsWhereItLeads)
{
    test::TestHome h;
    const QString real = h.dir(QStringLiteral("Disks/Cloud"));
    const QString configured = h.symlink(QStringLiteral("CloudLink"), real);
    cloud::configure(h, cloud::Client::maestral, configured);
    const CloudFolders found = CloudFolders::read();
    EXPECT_TRUE(found.contains(configured + QStringLiteral("/a")));
    EXPECT_TRUE(found.contains(real + QStringLiteral("/a")));
}

// Cloud file systems are cloud storage wherever they are mounted; other remote ones are not a sync
// client's.
TEST(CloudFolders, CloudFileSystemsByTheMountTable)
{
    test::TestHome h;
    const QByteArray mountinfo = "22 1 0:21 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                 "90 22 0:52 / " +
                                 QFile::encodeName(h.path(QStringLiteral("Remote\\040Drive"))) +
                                 " rw,nosuid,nodev - fuse.rclone gdrive: rw,user_id=1000\n"
                                 "91 22 0:53 / " +
                                 QFile::encodeName(h.path(QStringLiteral("od"))) +
                                 " rw,nosuid,nodev - fuse.onedriver onedriver rw\n"
                                 "92 22 0:54 / " +
                                 QFile::encodeName(h.path(QStringLiteral("ssh"))) +
                                 " rw,nosuid,nodev - fuse.sshfs host: rw\n";
    const CloudFolders found =
        CloudFolders::read(h.root(), h.path(QStringLiteral(".config")), Mounts::parse(mountinfo));
    EXPECT_TRUE(found.contains(h.path(QStringLiteral("Remote Drive/photo.jpg"))));
    EXPECT_TRUE(found.contains(h.path(QStringLiteral("od/report.docx"))));
    EXPECT_FALSE(found.contains(h.path(QStringLiteral("ssh/notes.txt"))));
}

// Settings that are not what they claim name nothing and hold nothing up: a named pipe in place of
// Dropbox's file, a damaged database, a setting that names the root or a relative folder.
TEST(CloudFolders, HostileSettingsNameNothing)
{
    test::TestHome h;
    h.dir(QStringLiteral(".dropbox"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(h.path(QStringLiteral(".dropbox/info.json"))).constData(), 0600), 0);
    h.file(QStringLiteral(".SynologyDrive/data/db/sys.sqlite"), QByteArray("SQLite format 3\0garbage", 24));
    h.file(QStringLiteral(".config/maestral/maestral.ini"), QByteArray("[sync]\npath = /\n"));
    h.file(QStringLiteral(".config/onedrive/config"), QByteArray("sync_dir = \"OneDriveHere\"\n"));
    EXPECT_EQ(CloudFolders::read().folders(), QStringList{});
}
