// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CloudFolders.h"
#include "core/FS.h"
#include "platform/SqliteCopy.h"

#include "support/CloudFixtures.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QMap>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <sqlite3.h>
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

namespace {

// Every file beside a client's database, by name and content: a read must leave them as they were,
// add none (no -shm, -journal or -wal of ours) and remove none.
QMap<QString, QByteArray> filesBesideDatabase(const QString& database)
{
    QMap<QString, QByteArray> files;
    const QDir folder = QFileInfo(database).dir();
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(name, test::readAll(folder.filePath(name)));
    return files;
}

} // namespace

// A client's database built to cost without end (an endless or huge view, more rows or a longer
// value than any list of folders) is read
// within its budget: that client cannot tell, the others still answer, and the rows read before still
// name folders.
TEST(CloudFolders, ADatabaseBeyondItsBudgetCannotTell)
{
    struct Case {
        const char* what;
        // %1 the table, %2 the folder column; Seafile's rows also need the key.
        const char* sql;
        bool keepsRowsReadBefore;
    } const cases[] = {
        {"an endless recursive view",
         "CREATE VIEW %1 AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
         "SELECT '/nowhere/' || n AS %2, 'worktree' AS key FROM r;",
         false},
        {"a view of one 900 MB value",
         "CREATE VIEW %1 AS SELECT printf('%.*c', 900000000, 'x') AS %2, 'worktree' AS key;", false},
        {"a table with more rows than any list of folders",
         "CREATE TABLE %1 (%2 TEXT, key TEXT);"
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 10002) "
         "INSERT INTO %1 SELECT '/synced/' || n, 'worktree' FROM r;",
         true},
        {"a value longer than any path",
         "CREATE TABLE %1 (%2 TEXT, key TEXT);"
         "INSERT INTO %1 VALUES ('/synced/1', 'worktree'), ('/' || printf('%.*c', 70000, 'x'), 'worktree');",
         true},
    };
    for (const cloud::Client client : cloud::databaseClients())
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cloud::name(client)) + ": " + c.what);
            test::TestHome h;
            const QString dropbox = h.dir(QStringLiteral("Shared Work"));
            cloud::configure(h, cloud::Client::dropbox, dropbox);
            cloud::database(
                h, client,
                QString::fromLatin1(c.sql)
                    .arg(QLatin1String(cloud::folderTable(client)), QLatin1String(cloud::folderColumn(client)))
                    .toUtf8());
            const CloudFolders found = CloudFolders::read();
            EXPECT_EQ(found.untold(), QStringList{QString::fromLatin1(cloud::name(client))});
            EXPECT_TRUE(found.contains(dropbox + QStringLiteral("/a.txt")));
            EXPECT_EQ(found.contains(QStringLiteral("/synced/1/a.txt")), c.keepsRowsReadBefore);
            EXPECT_FALSE(found.contains(QStringLiteral("/nowhere/1/a.txt")));
        }
}

// A log that is not a file, and a database that is not one, are no answer either.
TEST(CloudFolders, ADatabaseThatCannotBeCopiedCannotTell)
{
    for (const cloud::Client client : cloud::databaseClients()) {
        SCOPED_TRACE(cloud::name(client));
        test::TestHome h;
        cloud::configure(h, client, h.dir(QStringLiteral("Synced")));
        const QString wal = cloud::databasePath(h, client) + QStringLiteral("-wal");
        QFile::remove(wal);
        ASSERT_EQ(::mkfifo(QFile::encodeName(wal).constData(), 0600), 0);
        EXPECT_EQ(CloudFolders::read().untold(), QStringList{QString::fromLatin1(cloud::name(client))});
    }
    test::TestHome h;
    h.file(QStringLiteral(".pcloud/data.db"), QByteArray("SQLite format 3\0garbage", 24));
    EXPECT_EQ(CloudFolders::read().untold(), QStringList{QStringLiteral("pCloud")});
    EXPECT_EQ(CloudFolders::read().folders(), QStringList{});
}

// A client that is running keeps its newest sync tasks in the write-ahead log; they count as the
// client sees them, and reading them creates, changes or removes nothing beside the client's files.
TEST(CloudFolders, ASyncTaskStillInTheLogCounts)
{
    for (const cloud::Client client : cloud::databaseClients()) {
        SCOPED_TRACE(cloud::name(client));
        test::TestHome h;
        const QString folder = h.dir(QStringLiteral("Team Files"));
        cloud::configure(h, client, folder, cloud::Log::pending);
        const QString database = cloud::databasePath(h, client);
        ASSERT_GT(QFileInfo(database + QStringLiteral("-wal")).size(), 0);
        // The main file alone does not hold the task: the fixture shows the fault.
        bool inMainFile = false;
        SqliteCopy::query(test::readAll(database),
                          QByteArray("SELECT 1 FROM " + cloud::folderTable(client)).constData(),
                          [&inMainFile](sqlite3_stmt*) { inMainFile = true; });
        ASSERT_FALSE(inMainFile);

        const auto before = filesBesideDatabase(database);
        const CloudFolders found = CloudFolders::read();
        EXPECT_TRUE(found.contains(folder + QStringLiteral("/Downloads/a.zip")));
        EXPECT_EQ(found.untold(), QStringList{});
        EXPECT_EQ(filesBesideDatabase(database), before);
    }
}

// Each database is read once for any number of questions while it stays as it is, also when the
// scans ask at the same time, and again once it changed.
TEST(CloudFolders, EachDatabaseIsReadOnceUntilItChanges)
{
    test::TestHome h;
    // Written a while ago: a file written this very moment may change again unseen, and is read anew.
    const auto settle = [&h](cloud::Client client, const QDateTime& when) {
        h.setTimes(cloud::databasePath(h, client).mid(h.root().size() + 1), when);
    };
    for (const cloud::Client client : cloud::databaseClients()) {
        cloud::configure(h, client, h.dir(QString::fromLatin1(cloud::name(client))));
        settle(client, QDateTime::currentDateTime().addSecs(-3600));
    }
    const quint64 start = SqliteCopy::reads();
    for (int review = 0; review < 7; ++review)
        EXPECT_EQ(CloudFolders::read().folders().size(), 3);
    EXPECT_EQ(SqliteCopy::reads(), start + 3);

    const QString added = h.dir(QStringLiteral("Second Task"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(cloud::databasePath(h, cloud::Client::synology)).constData(), &db),
              SQLITE_OK);
    const QByteArray insert = "INSERT INTO session_table (sync_folder) VALUES ('" + added.toUtf8() + "');";
    EXPECT_EQ(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    settle(cloud::Client::synology, QDateTime::currentDateTime().addSecs(-1800));

    // Four scans start at once, as at launch.
    QList<QFuture<bool>> scans;
    for (int scan = 0; scan < 4; ++scan)
        scans << QtConcurrent::run([added] { return CloudFolders::read().contains(added + QStringLiteral("/a")); });
    for (QFuture<bool>& scan : scans)
        EXPECT_TRUE(scan.result());
    EXPECT_EQ(SqliteCopy::reads(), start + 4);
}

// A configured path with a NUL in it names no folder: the system would cut it short and find another.
TEST(CloudFolders, APathWithANulNamesNoFolder)
{
    test::TestHome h;
    const QString work = h.dir(QStringLiteral("Work"));
    h.file(QStringLiteral(".dropbox/info.json"),
           "{\"personal\": {\"path\": \"" + work.toUtf8() + "\\u0000/Dropbox\"}}");
    cloud::database(h, cloud::Client::pcloud,
                    "CREATE TABLE syncfolder (id INTEGER PRIMARY KEY, localpath TEXT);"
                    "INSERT INTO syncfolder (localpath) VALUES ('" +
                        work.toUtf8() + "' || char(0) || '/pCloud');");
    const CloudFolders found = CloudFolders::read();
    EXPECT_EQ(found.folders(), QStringList{});
    EXPECT_EQ(found.untold(), QStringList{});
}
