// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadsFixture.h"

#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/apps/LinuxAppScan.h"
#include "features/downloads/DownloadsStore.h"
#include "platform/LinuxMetadata.h"
#include "platform/PackageVersions.h"

#include "support/CloudFixtures.h"
#include "support/FaultyDirReader.h"
#include "support/LinuxFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;
using test::ZipEntry;

namespace {

struct Expected {
    DLGroup group;
    Risk risk;
    DLTone tone;
    QString badge;
    bool warned;
    bool needsFolder;
};

class DownloadsCollectTest : public ::testing::Test {
protected:
    test::TestHome home;
    test::DownloadsMetadata metadata;
    const QDateTime now = QDateTime::currentDateTime();

    QString dl(const QString& name) const { return home.path(QStringLiteral("Downloads/") + name); }

    QString installer(const QString& name, bool downloaded = true)
    {
        const QString path = home.file(QStringLiteral("Downloads/") + name, 64 << 10);
        if (downloaded)
            metadata.downloaded.insert(path);
        return path;
    }

    /// A file or folder of `bytes` last used `daysAgo` days before now.
    QString used(const QString& name, qint64 bytes, qint64 secondsAgo, bool folder = false)
    {
        const QString path = folder
                                 ? home.file(QStringLiteral("Downloads/") + name + QStringLiteral("/inner.bin"), bytes)
                                 : home.file(QStringLiteral("Downloads/") + name, bytes);
        metadata.used.insert(dl(name), now.addSecs(-secondsAgo));
        return path;
    }

    QList<DLItem> collect(const QList<InstalledApp>& apps)
    {
        DownloadsStore::Sources sources;
        sources.metadata = &metadata;
        sources.now = now;
        return DownloadsStore::collect(DownloadsStore::appKeys(apps), DownloadsStore::versions(apps), sources);
    }
};

const DLItem* findDownload(const QList<DLItem>& items, const QString& path)
{
    for (const DLItem& item : items)
        if (item.url == path)
            return &item;
    return nullptr;
}

} // namespace

// Every row of the classification table, one entry each, in one Downloads folder.
TEST_F(DownloadsCollectTest, EveryEntryGetsItsRow)
{
    const QList<InstalledApp> apps{test::installed(QStringLiteral("Firefox"), QStringLiteral("120.0.1")),
                                   test::installed(QStringLiteral("Google Chrome"), QStringLiteral("99.0")),
                                   test::installed(QStringLiteral("Telegram"), QStringLiteral("4.8")),
                                   test::installed(QStringLiteral("Copied Tool"), QStringLiteral("2.0"))};
    installer(QStringLiteral("Firefox Setup 121.0.dmg"));
    installer(QStringLiteral("GoogleChrome.dmg"));
    installer(QStringLiteral("CopiedTool 2.pkg"), false);
    installer(QStringLiteral("1Password-8.dmg"));
    installer(QStringLiteral("Telegram 4.8 beta.dmg"));

    home.file(QStringLiteral("Downloads/Report.ZIP"), test::zipBytes({ZipEntry::file(QStringLiteral("r.txt"), "r")}));
    home.file(QStringLiteral("Downloads/photos.tar.gz"), 8 << 10);
    home.dir(QStringLiteral("Downloads/photos.tar"));
    test::extracted(home, QStringLiteral("Downloads/proj.zip"), QStringLiteral("Downloads/proj"),
                    {ZipEntry::folder(QStringLiteral("proj/")), ZipEntry::file(QStringLiteral("proj/a.txt"), "hello"),
                     ZipEntry::file(QStringLiteral("proj/src/b.c"), "int b;")},
                    true);
    home.file(QStringLiteral("Downloads/sibling.zip"), test::zipBytes({ZipEntry::file(QStringLiteral("s"), "s")}));
    home.file(QStringLiteral("Downloads/sibling"), 10);
    test::extracted(home, QStringLiteral("Downloads/mac.zip"), QStringLiteral("Downloads/mac"),
                    {ZipEntry::folder(QStringLiteral("x/")), ZipEntry::file(QStringLiteral("__MACOSX/._x"), "r"),
                     ZipEntry::file(QStringLiteral("x/.DS_Store"), "ds"),
                     ZipEntry::file(QStringLiteral("x/._y"), "r")});
    ZipEntry unsized = ZipEntry::file(QStringLiteral("big.bin"), "12345");
    unsized.sizeInZip64 = true;
    test::extracted(home, QStringLiteral("Downloads/unsized.zip"), QStringLiteral("Downloads/unsized"),
                    {ZipEntry::file(QStringLiteral("a.txt"), "aa"), unsized});
    test::extracted(
        home, QStringLiteral("Downloads/missing.zip"), QStringLiteral("Downloads/missing"),
        {ZipEntry::file(QStringLiteral("a.txt"), "aa"), unsized, ZipEntry::file(QStringLiteral("c.txt"), "c")});
    QFile::remove(dl(QStringLiteral("missing/c.txt")));
    test::extracted(home, QStringLiteral("Downloads/other.zip"), QStringLiteral("Downloads/other"),
                    {ZipEntry::file(QStringLiteral("a.txt"), "aa")});
    home.file(QStringLiteral("Downloads/other/a.txt"), "changed");

    used(QStringLiteral("old.bin"), 1'000'001, 91 * 86400);
    used(QStringLiteral("Old Folder"), 2'000'000, 200 * 86400, true);

    const QList<DLItem> items = collect(apps);
    const QString firefox = L("설치됨 · %1$@", QStringLiteral("Firefox"));
    const QString unknown = L("설치 여부 모름");
    struct Case {
        QString name;
        Expected e;
    };
    const Case cases[] = {
        {"Firefox Setup 121.0.dmg", {DLGroup::installer, Risk::check, DLTone::amber, firefox, true, false}},
        {"GoogleChrome.dmg",
         {DLGroup::installer, Risk::safe, DLTone::green, L("설치됨 · %1$@", QStringLiteral("Google Chrome")), false,
          false}},
        {"CopiedTool 2.pkg", {DLGroup::installer, Risk::check, DLTone::amber, unknown, true, false}},
        {"1Password-8.dmg", {DLGroup::installer, Risk::check, DLTone::amber, unknown, true, false}},
        {"Telegram 4.8 beta.dmg", {DLGroup::installer, Risk::check, DLTone::amber, unknown, true, false}},
        {"Report.ZIP", {DLGroup::archive, Risk::danger, DLTone::secondary, L("압축 안 풂"), true, false}},
        {"photos.tar.gz", {DLGroup::archive, Risk::check, DLTone::amber, L("내용 확인 못 함"), true, false}},
        {"proj.zip", {DLGroup::archive, Risk::safe, DLTone::green, L("압축 푼 폴더 있음"), false, true}},
        {"sibling.zip", {DLGroup::archive, Risk::danger, DLTone::secondary, L("압축 안 풂"), true, false}},
        {"mac.zip", {DLGroup::archive, Risk::check, DLTone::amber, L("내용 확인 못 함"), true, false}},
        {"unsized.zip", {DLGroup::archive, Risk::check, DLTone::amber, L("내용 확인 못 함"), true, false}},
        {"missing.zip", {DLGroup::archive, Risk::danger, DLTone::rose, L("풀린 폴더에 빠진 파일 있음"), true, false}},
        {"other.zip", {DLGroup::archive, Risk::danger, DLTone::rose, L("풀린 폴더에 빠진 파일 있음"), true, false}},
        {"old.bin",
         {DLGroup::old, Risk::check, DLTone::secondary, L("%1$@ 사용", Fmt::ago(now.addSecs(-91 * 86400))), true,
          false}},
        {"Old Folder",
         {DLGroup::old, Risk::check, DLTone::secondary, L("%1$@ 사용", Fmt::ago(now.addSecs(-200 * 86400))), true,
          false}},
    };
    for (const Case& c : cases) {
        const DLItem* item = findDownload(items, dl(c.name));
        ASSERT_TRUE(item) << c.name.toStdString() << " is listed";
        EXPECT_EQ(item->group, c.e.group) << c.name.toStdString();
        EXPECT_EQ(item->risk, c.e.risk) << c.name.toStdString();
        EXPECT_EQ(item->badgeTone, c.e.tone) << c.name.toStdString();
        EXPECT_EQ(item->badge, c.e.badge) << c.name.toStdString();
        EXPECT_EQ(item->warn.isEmpty(), !c.e.warned) << c.name.toStdString();
        EXPECT_EQ(item->selected, c.e.risk == Risk::safe) << c.name.toStdString() << ": only safe items are chosen";
        EXPECT_EQ(item->requiresPath, c.e.needsFolder ? std::optional(dl(QStringLiteral("proj"))) : std::nullopt)
            << c.name.toStdString();
        EXPECT_GT(item->size, 0) << c.name.toStdString();
        EXPECT_TRUE(item->added) << c.name.toStdString() << ": the creation date stands in for the date added";
    }
    // The folder photos.tar is what photos.tar.gz was extracted to, not an archive: as a recent
    // folder it is not listed, nor are the other folders and the small or recent files.
    EXPECT_EQ(items.size(), std::size(cases)) << "folders, extracted folders and small or recent files are not listed";
    for (qsizetype i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1].size, items[i].size) << "largest first";
}

TEST_F(DownloadsCollectTest, InstalledVersionDecidesBetweenSafeAndCheck)
{
    installer(QStringLiteral("Firefox Setup 121.0.dmg"));
    struct Case {
        QList<InstalledApp> apps;
        Risk risk;
    };
    const Case cases[] = {
        {{test::installed(QStringLiteral("Firefox"), QStringLiteral("121.3"))}, Risk::safe},
        {{test::installed(QStringLiteral("Firefox"), QStringLiteral("120.0.1"))}, Risk::check},
        {{test::installed(QStringLiteral("Firefox"), QString())}, Risk::safe}, // no version to compare
        // Two of one name: the first one's version is compared.
        {{test::installed(QStringLiteral("Firefox"), QStringLiteral("121.0")),
          test::installed(QStringLiteral("Firefox"), QStringLiteral("99.0"))},
         Risk::safe},
        {{test::installed(QStringLiteral("Firefox"), QStringLiteral("99999999999999999999999"))}, Risk::safe},
    };
    for (const Case& c : cases) {
        const QList<DLItem> items = collect(c.apps);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].risk, c.risk) << c.apps[0].version.toStdString();
    }
}

// The Linux kinds are installers; a downloaded .deb whose package the system has installed is
// compared with that package's version, in one question to the package database for the folder.
TEST_F(DownloadsCollectTest, LinuxInstallersAndTheInstalledPackage)
{
    const QString deb = installer(QStringLiteral("code_1.96.2-1734607745_amd64.deb"));
    const QString old = installer(QStringLiteral("slack-desktop_3.1.0_amd64.deb"));
    const QString copied = installer(QStringLiteral("vlc_3.0.20_amd64.deb"), false);
    const QString image = installer(QStringLiteral("Obsidian-1.7.7.AppImage"));
    const QString rpm = installer(QStringLiteral("zoom_x86_64.rpm"));
    const QString ref = installer(QStringLiteral("org.gimp.GIMP.flatpakref"));
    QStringList asked;
    DownloadsStore::Sources sources;
    sources.metadata = &metadata;
    sources.now = now;
    sources.packageVersions = [&](const QStringList& packages) {
        asked << packages;
        return QHash<QString, QString>{
            {"code", "1.96.2-1734607745"}, {"slack-desktop", "4.41.97"}, {"vlc", "3.0.20-0+deb12u1"}};
    };
    const QList<InstalledApp> apps{test::installed(QStringLiteral("Zoom"), QStringLiteral("6.3.1"))};
    const QList<DLItem> items =
        DownloadsStore::collect(DownloadsStore::appKeys(apps), DownloadsStore::versions(apps), sources);
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"code", "slack-desktop", "vlc"}));
    ASSERT_EQ(items.size(), 6);
    for (const DLItem& item : items)
        EXPECT_EQ(item.group, DLGroup::installer) << item.url.toStdString();
    EXPECT_EQ(findDownload(items, deb)->risk, Risk::safe);
    EXPECT_EQ(findDownload(items, deb)->badge, L("설치됨 · %1$@", QStringLiteral("code")));
    EXPECT_EQ(findDownload(items, old)->risk, Risk::check);             // 3 against the installed 4
    EXPECT_EQ(findDownload(items, copied)->badge, L("설치 여부 모름")); // not downloaded: never matched
    EXPECT_EQ(findDownload(items, image)->badge, L("설치 여부 모름"));
    EXPECT_EQ(findDownload(items, rpm)->risk, Risk::safe); // Zoom, by the name without its architecture
    EXPECT_EQ(findDownload(items, ref)->badge, L("설치 여부 모름"));
}

// The installed version a Linux installer is compared with is the one the applications scan
// found: the package's in the package database, an AppImage's from its integration entry (else its
// file name). Same major version: safe; older or newer: check.
TEST_F(DownloadsCollectTest, LinuxInstallersAgainstTheInstalledApplications)
{
    namespace fx = test::LinuxFixtures;
    // No version in its file name: only its integration entry knows it.
    const QString kdenlive = fx::appImage(home, QStringLiteral("Applications/Kdenlive-x86_64.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/appimagekit_91d2-kdenlive.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Kdenlive")},
                      {QStringLiteral("Exec"), kdenlive},
                      {QStringLiteral("X-AppImage-Version"), QStringLiteral("23.08.5")}});
    fx::appImage(home, QStringLiteral(".local/bin/LM-Studio-0.3.2-x86_64.AppImage"));
    const auto db =
        PackageDatabase::parse(fx::package(QStringLiteral("code"), QStringLiteral("1.96.2-1734607745"), 1, {}) +
                               fx::package(QStringLiteral("slack-desktop"), QStringLiteral("4.41.97"), 1, {}) +
                               fx::package(QStringLiteral("firefox"), QStringLiteral("128.3.1"), 1, {}) +
                               fx::package(QStringLiteral("vim"), QStringLiteral("2:9.0.1378-2"), 1, {}) +
                               fx::package(QStringLiteral("gimp"), QStringLiteral("2.10.34-1"), 1, {}, "rc "));
    LinuxAppScan::Options options;
    options.packages = [db] { return db; };
    const QList<InstalledApp> apps = LinuxAppScan::enumerate(options, LinuxMetadata::instance());

    const struct {
        const char* file;
        const char* app; // the badge's application; none: not found installed
        Risk risk;
    } cases[] = {
        {"code_1.96.2-1734607745_amd64.deb", "code", Risk::safe},        // the same version
        {"slack-desktop_3.1.0_amd64.deb", "slack-desktop", Risk::check}, // older
        {"firefox_131.0_amd64.deb", "firefox", Risk::check},             // newer
        {"vim_9.1.0016-1_amd64.deb", "vim", Risk::safe},                 // the epoch is no major version
        {"gimp_2.10.38-1_amd64.deb", nullptr, Risk::check},              // removed, its settings kept
        {"Kdenlive-24.12.0-x86_64.AppImage", "Kdenlive", Risk::check},   // newer than the entry says
        {"kdenlive-23.08.1-x86_64.AppImage", "Kdenlive", Risk::safe},
        {"LM_Studio-1.0.0.AppImage", "LM Studio", Risk::check}, // the file name's version
        {"LM-Studio-0.3.5-x86_64.AppImage", "LM Studio", Risk::safe},
        {"Obsidian-1.7.7.AppImage", nullptr, Risk::check},
    };
    for (const auto& c : cases)
        installer(QString::fromLatin1(c.file));
    DownloadsStore::Sources sources;
    sources.metadata = &metadata;
    sources.now = now;
    sources.packageVersions = [db](const QStringList& packages) { return PackageVersions::installed(packages, db); };
    sources.appImages = DownloadsStore::appImages(apps);
    const QList<DLItem> items =
        DownloadsStore::collect(DownloadsStore::appKeys(apps), DownloadsStore::versions(apps), sources);

    ASSERT_EQ(items.size(), qsizetype(std::size(cases)));
    for (const auto& c : cases) {
        const DLItem* item = findDownload(items, dl(QString::fromLatin1(c.file)));
        ASSERT_TRUE(item) << c.file;
        EXPECT_EQ(item->risk, c.risk) << c.file;
        EXPECT_EQ(item->badge, c.app ? L("설치됨 · %1$@", QString::fromLatin1(c.app)) : L("설치 여부 모름")) << c.file;
    }
}

TEST_F(DownloadsCollectTest, OldFilesNeedBothThresholdsStrictly)
{
    struct Case {
        const char* name;
        qint64 bytes;
        qint64 secondsAgo;
        bool listed;
    };
    const Case cases[] = {
        // Sizes are allocated bytes, whole blocks of 4,096: 244 blocks stay under 1,000,000.
        {"244-blocks.bin", 244 * 4096, 100 * 86400, false},   {"just-over.bin", 1'000'001, 100 * 86400, true},
        {"exactly-90-days.bin", 2'000'000, 7'776'000, false}, {"a-second-more.bin", 2'000'000, 7'776'001, true},
        {"recent.bin", 50'000'000, 10 * 86400, false},
    };
    for (const Case& c : cases)
        used(QString::fromUtf8(c.name), c.bytes, c.secondsAgo);
    home.file(QStringLiteral("Downloads/.hidden.zip"), 4096);
    home.file(QStringLiteral("Downloads/.big-hidden"), 5'000'000);
    metadata.used.insert(dl(QStringLiteral(".big-hidden")), now.addDays(-400));

    const QList<DLItem> items = collect({});
    for (const Case& c : cases)
        EXPECT_EQ(findDownload(items, dl(QString::fromUtf8(c.name))) != nullptr, c.listed) << c.name;
    EXPECT_EQ(items.size(), 2) << "hidden entries are not listed at all";
}

TEST_F(DownloadsCollectTest, MeasuringAnOldFolderLeavesItOld)
{
    // The real access time this time: the folder's own listing is what a walk could update.
    const QString folder = home.file(QStringLiteral("Downloads/Project Backup/data/part.bin"), 3'000'000);
    const QString top = dl(QStringLiteral("Project Backup"));
    const QDateTime old = now.addDays(-200);
    for (const QString& rel :
         {QStringLiteral("Downloads/Project Backup/data/part.bin"), QStringLiteral("Downloads/Project Backup/data"),
          QStringLiteral("Downloads/Project Backup")})
        home.setTimes(rel, old, old);
    DownloadsStore::Sources sources;
    sources.now = now;
    for (int scan = 0; scan < 2; ++scan) {
        const QList<DLItem> items = DownloadsStore::collect({}, {}, sources);
        ASSERT_EQ(items.size(), 1) << "scan " << scan;
        EXPECT_EQ(items[0].url, top);
        EXPECT_EQ(items[0].group, DLGroup::old);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(top).constData(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, old.toSecsSinceEpoch()) << "walking the folder did not mark it used";
    (void)folder;
}

TEST_F(DownloadsCollectTest, AFolderThatCannotBeListedGivesNothing)
{
    installer(QStringLiteral("GoogleChrome.dmg"));
    test::FaultyDirReader reader;
    reader.refuse(home.path(QStringLiteral("Downloads")), EACCES);
    DownloadsStore::Sources sources;
    sources.metadata = &metadata;
    sources.reader = &reader;
    EXPECT_TRUE(DownloadsStore::collect({}, {}, sources).isEmpty());
    EXPECT_EQ(reader.refusals(), 1);
}

TEST_F(DownloadsCollectTest, NamesThatAreNotUtf8AreLeftOut)
{
    test::rawFile(home.path(QStringLiteral("Downloads")), QByteArray("bad\xFFname.zip"));
    installer(QStringLiteral("GoogleChrome.dmg"));
    const QList<DLItem> items = collect({test::installed(QStringLiteral("Google Chrome"), QStringLiteral("1"))});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].url, dl(QStringLiteral("GoogleChrome.dmg")));
}

// A Downloads folder that leads into a synced folder is not scanned: nothing in it is proposed,
// whether the folder's name says it is a sync client's ("Dropbox (Personal)", a second account's)
// or the client's own settings name it. One that leads into a plain folder is scanned as ever.
TEST(DownloadsCloud, NothingInASyncedFolderIsProposed)
{
    namespace cloud = test::CloudFixtures;
    struct Case {
        std::string what;
        QString folder;
        std::optional<cloud::Client> client;
        bool proposed;
    };
    QList<Case> cases{{"a plain folder", QStringLiteral("Disk/Files"), std::nullopt, true},
                      {"Dropbox (Personal)", QStringLiteral("Dropbox (Personal)"), std::nullopt, false}};
    for (const cloud::Client client : cloud::clients())
        cases << Case{cloud::name(client), QStringLiteral("Work/Team Files"), client, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        test::DownloadsMetadata metadata;
        const QString folder = home.dir(c.folder);
        if (c.client)
            cloud::configure(home, *c.client, folder);
        const QString real = c.folder + QStringLiteral("/Downloads");
        test::extracted(home, real + QStringLiteral("/photos.zip"), real + QStringLiteral("/photos"),
                        {ZipEntry::file(QStringLiteral("a.jpg"), QByteArray(4000, 'a')),
                         ZipEntry::file(QStringLiteral("b.jpg"), QByteArray(4000, 'b'))});
        home.file(real + QStringLiteral("/Tool-1.0.deb"), 64 << 10);
        home.symlink(QStringLiteral("Downloads"), home.path(real));

        DownloadsStore::Sources sources;
        sources.metadata = &metadata;
        const QList<DLItem> items = DownloadsStore::collect({}, {}, sources);
        EXPECT_EQ(!items.isEmpty(), c.proposed) << items.size();
    }
}
