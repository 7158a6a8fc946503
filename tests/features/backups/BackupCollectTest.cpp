// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FS.h"
#include "core/Localization.h"
#include "features/backups/BackupStore.h"
#include "platform/SafeRead.h"

#include "support/BackupFixtures.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
using test::backupInfo;
using test::deviceBackup;

namespace {

using tidora::test::MB;

// The tests build the expected paths from the same string they give to collect(), so a backup's
// url can be compared as this root, a slash and the folder name.
QString root(const test::TestHome& home)
{
    return home.path(QString::fromUtf8(test::kBackupRoot));
}

// Keeps the order of the result, so one comparison checks both which folders were found and how
// they were sorted.
QStringList backupNames(const QList<DeviceBackup>& backups)
{
    QStringList n;
    for (const DeviceBackup& b : backups)
        n << QDir(b.url).dirName();
    return n;
}

} // namespace

// The match is on the start of the raw type and minds letter case: "iPadOS" becomes iPad without a
// number after it, while "iphone15,2" comes back unchanged. A type without a known prefix, such as
// "AppleTV5,3", is shown as it is, and only an empty one gets the general word for a device.
TEST(BackupCollect, ProductTypesByPrefix)
{
    const struct {
        const char* raw;
        QString shown;
    } cases[] = {
        {"iPhone15,2", "iPhone"},     {"iPad13,4", "iPad"},
        {"iPod9,1", "iPod touch"},    {"Watch6,1", "Apple Watch"},
        {"AppleTV5,3", "AppleTV5,3"}, {"iphone15,2", "iphone15,2"},
        {"iPadOS", "iPad"},           {"", L("기기")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupStore::prettyProduct(QString::fromUtf8(c.raw)), c.shown) << c.raw;
}

// What each shape of info list gives: the keys when they have their types, the fallbacks otherwise,
// and never a hang on a list that is not a regular file.
TEST(BackupCollect, InfoListsAndTheirFallbacks)
{
    test::TestHome home;
    // The two dates are more than a year apart, so each case shows clearly whether the date came
    // from the list or from the folder.
    const QDateTime backedUp(QDate(2024, 11, 3), QTime(21, 15, 30), Qt::UTC);
    const QDateTime folderTime(QDate(2023, 2, 1), QTime(8, 0), Qt::LocalTime);
    const QVariantMap full =
        backupInfo(QStringLiteral("Mina's iPhone"), QStringLiteral("iPhone15,2"), QStringLiteral("17.5.1"), backedUp);
    // Only the date has the wrong type here. The name, product and version must still be read,
    // which shows that the fallback works key by key and does not reject the whole list.
    QVariantMap textDate = full;
    textDate.insert(QStringLiteral("Last Backup Date"), QStringLiteral("2024-11-03T21:15:30Z"));
    // A QVariant holding 42 or true converts readily to a string, so these values show that the
    // type itself is checked. A plain conversion would give a device named "42".
    QVariantMap wrongTypes{{QStringLiteral("Device Name"), 42},
                           {QStringLiteral("Product Type"), true},
                           {QStringLiteral("Product Version"), QVariantList{QStringLiteral("17")}}};

    struct Case {
        const char* id;
        std::function<void(const QString& rel)> make; // the folder, relative to the home
        QString name;
        QString product;
        QString version;
        bool fromList; // the date is the list's, else the folder's
    };
    const QString unnamed = L("이름 없는 기기");
    const QString device = L("기기");
    // The returned function runs later, in the loop over the cases, so it holds its own copy of
    // the info. The home is held by reference because it outlives the table.
    const auto list = [&home](const QVariantMap& info, bool binary) {
        return [&home, info, binary](const QString& rel) { home.plist(rel + "/Info.plist", info, binary); };
    };
    const auto raw = [&home](const QByteArray& bytes) {
        return [&home, bytes](const QString& rel) { home.file(rel + "/Info.plist", bytes); };
    };
    // The truncated case needs the bytes of a list that was really written. They come from a
    // second home, so the extra file never turns up among the backups being collected.
    QByteArray xml;
    {
        test::TestHome scratch;
        QFile f(scratch.plist(QStringLiteral("x.plist"), full));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        xml = f.readAll();
    }
    const Case cases[] = {
        {"xml", list(full, false), "Mina's iPhone", "iPhone", "17.5.1", true},
        {"binary", list(full, true), "Mina's iPhone", "iPhone", "17.5.1", true},
        {"no list", [](const QString&) {}, unnamed, device, "", false},
        {"date as text", list(textDate, false), "Mina's iPhone", "iPhone", "17.5.1", false},
        {"keys of other types", list(wrongTypes, false), unnamed, device, "", false},
        {"malformed", raw("<?xml version=\"1.0\"?><plist><dict><key>Device"), unnamed, device, "", false},
        {"truncated", raw(xml.left(xml.size() / 2)), unnamed, device, "", false},
        {"not a dictionary", raw("<?xml version=\"1.0\"?><plist><array><string>x</string></array></plist>"), unnamed,
         device, "", false},
        {"a fifo",
         [&home](const QString& rel) {
             // Opening a fifo for reading normally blocks until something opens it for writing,
             // and nothing here does. A reader that simply opened the file would hang the test.
             ASSERT_EQ(::mkfifo(QFile::encodeName(home.path(rel + "/Info.plist")).constData(), 0644), 0);
         },
         unnamed, device, "", false},
        {"a folder", [&home](const QString& rel) { home.file(rel + "/Info.plist/x", 10); }, unnamed, device, "", false},
    };
    for (const Case& c : cases) {
        // The folder gets 64 KiB of data and no info list, so even the case without a list has a
        // size and counts as a backup.
        deviceBackup(home, QString::fromUtf8(c.id), std::nullopt, 64 * 1024);
        const QString rel = QString::fromUtf8(test::kBackupRoot) + "/" + c.id;
        c.make(rel);
        // The time is set last, because creating an entry in a folder changes the folder's
        // modification time and would overwrite the value expected below.
        home.setTimes(rel, folderTime);
    }

    const QList<DeviceBackup> found = BackupStore::collect(root(home));
    ASSERT_EQ(found.size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The result is ordered by size, not like the table, so each backup is found by its path.
        const auto it = std::find_if(found.begin(), found.end(),
                                     [&](const DeviceBackup& b) { return b.url == root(home) + "/" + c.id; });
        ASSERT_NE(it, found.end());
        EXPECT_EQ(it->deviceName, c.name);
        EXPECT_EQ(it->productType, c.product);
        EXPECT_EQ(it->osVersion, c.version);
        ASSERT_TRUE(it->lastBackup);
        // QDateTime compares moments, so the UTC date of the list and the local time of the folder
        // can go through the same check.
        EXPECT_EQ(*it->lastBackup, c.fromList ? backedUp : folderTime);
        EXPECT_FALSE(it->selected);
        // The size is measured afresh over the whole folder, because the info list adds a
        // different amount to the 64 KiB in each case.
        EXPECT_EQ(it->size, FS::size(it->url));
    }
}

// A real list carries every app's metadata and icons and runs to megabytes: past the reader's
// usual cap, it is still read.
TEST(BackupCollect, ReadsALargeInfoList)
{
    test::TestHome home;
    QVariantMap info = backupInfo(QStringLiteral("Big iPad"), QStringLiteral("iPad13,4"), QStringLiteral("17.1"),
                                  QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    QVariantMap apps;
    // 32 values of about 300 KiB make roughly 9.4 MiB. The number in front makes each value
    // different, so a format that stores equal strings once cannot shrink the file.
    for (int i = 0; i < 32; ++i)
        apps.insert(QStringLiteral("com.example.app%1").arg(i),
                    QString(QString::number(i) + QString(300 * 1024, QLatin1Char('m'))));
    info.insert(QStringLiteral("Applications"), apps);
    const QString folder = deviceBackup(home, QStringLiteral("big"), info, 64 * 1024, true);
    // Without this check the test could pass on a file below the default limit and prove nothing
    // about large ones.
    ASSERT_GT(QFileInfo(folder + "/Info.plist").size(), SafeRead::kDefaultLimit);

    const QList<DeviceBackup> found = BackupStore::collect(root(home));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].deviceName, QStringLiteral("Big iPad"));
    EXPECT_EQ(found[0].productType, QStringLiteral("iPad"));
}

// Only visible folders with something in them are backups; the largest comes first and equal
// sizes keep the order of the listing.
TEST(BackupCollect, ListsVisibleNonEmptyFoldersLargestFirst)
{
    test::TestHome home;
    const QString r = root(home);
    // The smallest is made first and the largest second, so the expected order cannot come from
    // the order of creation.
    deviceBackup(home, QStringLiteral("small"), std::nullopt, 1 * MB);
    deviceBackup(home, QStringLiteral("large"), std::nullopt, 3 * MB);
    for (const char* twin : {"twin-a", "twin-b", "twin-c"})
        deviceBackup(home, QString::fromUtf8(twin), std::nullopt, 2 * MB);
    home.dir(QString::fromUtf8(test::kBackupRoot) + "/empty");
    // This folder has an entry, but its total size is zero. It is left out like the empty one, so
    // what counts is the size and not the presence of files.
    home.file(QString::fromUtf8(test::kBackupRoot) + "/zero/Info.plist", QByteArray());
    home.file(QString::fromUtf8(test::kBackupRoot) + "/stray.log", 1 * MB);
    // At 5 MB this would come first if hidden folders were listed, so a mistake would show at the
    // head of the result.
    deviceBackup(home, QStringLiteral(".staging"), std::nullopt, 5 * MB);
    // A link to a folder full of data, and one that leads nowhere.
    home.file(QStringLiteral("Elsewhere/data"), 4 * MB);
    // The target holds 4 MB, more than the largest real backup, so a link that was followed would
    // also come out on top.
    home.symlink(QString::fromUtf8(test::kBackupRoot) + "/linked", home.path(QStringLiteral("Elsewhere")));
    home.symlink(QString::fromUtf8(test::kBackupRoot) + "/dangling", home.path(QStringLiteral("Nowhere")));

    QStringList twins;
    // An unsorted listing depends on the file system, so the order of the three equal folders is
    // read here instead of assumed. The sort by size has to be stable to keep it.
    for (const QString& n : QDir(r).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (n.startsWith(QLatin1String("twin")))
            twins << n;
    const QList<DeviceBackup> found = BackupStore::collect(r);
    EXPECT_EQ(backupNames(found), QStringList{"large"} + twins + QStringList{"small"});
}

// Backups moved to another disk behind a link at the root are still found, under the root's name.
TEST(BackupCollect, FollowsARootThatIsALink)
{
    test::TestHome home;
    home.file(QStringLiteral("Disk/Backup/one/data"), 256 * 1024);
    // Links inside the root are skipped, but the root itself may be one. The url must keep the
    // path through the link and not the resolved one under Disk.
    home.symlink(QString::fromUtf8(test::kBackupRoot), home.path(QStringLiteral("Disk/Backup")));
    const QList<DeviceBackup> found = BackupStore::collect(root(home));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].url, root(home) + "/one");
}

TEST(BackupCollect, AMissingOrUnreadableRootHasNoBackups)
{
    test::TestHome home;
    // Nothing has created the root yet, so this is the missing case; the folder made next turns it
    // into one that exists but cannot be read.
    EXPECT_TRUE(BackupStore::collect(root(home)).isEmpty());
    deviceBackup(home, QStringLiteral("one"), std::nullopt, 1 * MB);
    test::FaultyDirReader reader;
    reader.refuse(root(home), EACCES);
    EXPECT_TRUE(BackupStore::collect(root(home), reader).isEmpty());
    // Shows that the empty result came from the refused listing. The last line then finds the
    // backup with the ordinary reader, so the folder did hold one all along.
    EXPECT_EQ(reader.refusals(), 1);
    EXPECT_EQ(BackupStore::collect(root(home)).size(), 1);
}
