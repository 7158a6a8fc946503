// SPDX-License-Identifier: GPL-3.0-or-later
// The Downloads folder of a Linux home: AppImages kept and started there are applications, not
// installers to clean; archives extracted the way Linux extracts them are recognised.
#include "DownloadsFixture.h"

#include "core/Localization.h"
#include "features/apps/LinuxAppScan.h"
#include "features/downloads/ApplicationFiles.h"
#include "features/downloads/DownloadsStore.h"
#include "platform/LinuxMetadata.h"

#include "support/LinuxFixtures.h"

#include <QCoroTask>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace tidora;
using test::ZipEntry;
namespace fx = test::LinuxFixtures;

namespace {

struct Row {
    Risk risk;
    DLTone tone;
    QString badge;
    QString warn;
    /// The extracted folder an archive needs, relative to Downloads.
    QString folder = {};
};

class DownloadsLinuxHomeTest : public ::testing::Test {
protected:
    test::TestHome home;
    test::DownloadsMetadata metadata;

    QString dl(const QString& name) const { return home.path(QStringLiteral("Downloads/") + name); }

    /// An AppImage in Downloads, marked as downloaded (so a name match alone would call it installed).
    QString image(const QString& name)
    {
        const QString path = fx::appImage(home, QStringLiteral("Downloads/") + name);
        metadata.downloaded.insert(path);
        return path;
    }

    QList<InstalledApp> installedApps() const
    {
        LinuxAppScan::Options options;
        options.packages = [] { return std::optional<PackageDatabase>(); };
        return LinuxAppScan::enumerate(options, LinuxMetadata::instance());
    }

    static const DLItem* find(const QList<DLItem>& items, const QString& path)
    {
        for (const DLItem& item : items)
            if (item.url == path)
                return &item;
        return nullptr;
    }
};

} // namespace

// Each way a file of Downloads is an application, beside AppImages that are only installers: the
// application itself is no installer and frees nothing, so it is no candidate at all. It is not
// listed, so neither the pane's and the sidebar's figures nor the overview's one-step clean or the
// review's safe selection can count or move it.
TEST_F(DownloadsLinuxHomeTest, AnApplicationKeptInDownloadsIsNoCandidate)
{
    // Integrated where it was downloaded: its launcher starts it from Downloads.
    const QString pot = image(QStringLiteral("Pot-2.7.4-x86_64.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/appimagekit_5c1f-pot.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Pot")},
                      {QStringLiteral("Exec"), pot + QStringLiteral(" %U")},
                      {QStringLiteral("TryExec"), pot}});
    // Started at login, behind env and its assignments.
    const QString tray = image(QStringLiteral("SyncTray-1.5-x86_64.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".config/autostart/sync-tray.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Sync Tray")},
                      {QStringLiteral("Exec"), QStringLiteral("env QT_QPA_PLATFORM=xcb ") + tray}});
    // Started through a shell line, hidden from the menu.
    const QString tool = image(QStringLiteral("Tool-3.0.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/tool.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Tool")},
                      {QStringLiteral("Exec"), QStringLiteral("sh -c \"") + tool + QStringLiteral(" --verbose\"")},
                      {QStringLiteral("NoDisplay"), QStringLiteral("true")}});
    // Running from Downloads, with no launcher at all.
    const QString running = image(QStringLiteral("Runner-1.0-x86_64.AppImage"));
    // Counted by the applications scan where it lies.
    const QString counted = image(QStringLiteral("Counted-2.0-x86_64.AppImage"));
    // Controls: a copy of an installed AppImage is its installer; an AppImage of nothing installed,
    // and a launcher of an unrelated script run by the same interpreter, change nothing.
    const QString kept = fx::appImage(home, QStringLiteral("Applications/Kdenlive-24.02.1-x86_64.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/appimagekit_91d2-kdenlive.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Kdenlive")}, {QStringLiteral("Exec"), kept}});
    const QString copy = image(QStringLiteral("Kdenlive-24.02.1-x86_64.AppImage"));
    const QString other = image(QStringLiteral("Obsidian-1.7.7.AppImage"));
    const QString notes = fx::program(home, QStringLiteral("bin/notes.py"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/notes.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Notes")},
                      {QStringLiteral("Exec"), QStringLiteral("python3 ") + notes}});

    QList<InstalledApp> apps = installedApps();
    InstalledApp countedApp;
    countedApp.kind = AppKind::appImage;
    countedApp.url = counted;
    countedApp.name = QStringLiteral("Counted");
    countedApp.program = counted;
    apps << countedApp;

    ApplicationFiles::Sources sources;
    sources.programs = ApplicationFiles::programsOf(apps);
    sources.running = [&] {
        RunningApps::App app(4242, {}, {});
        app.exe = QStringLiteral("/tmp/.mount_RunnerXyz/usr/bin/runner");
        app.appImage = running;
        return RunningApps::fromList({app});
    };
    const ApplicationFiles applications(sources);
    DownloadsStore::Sources collect;
    collect.metadata = &metadata;
    collect.applicationFiles = &applications;
    collect.appImages = DownloadsStore::appImages(apps);
    const QList<DLItem> items =
        DownloadsStore::collect(DownloadsStore::appKeys(apps), DownloadsStore::versions(apps), collect);

    const struct {
        QString path;
        std::optional<Row> row; // none: not listed
    } cases[] = {
        {pot, std::nullopt},
        {tray, std::nullopt},
        {tool, std::nullopt},
        {running, std::nullopt},
        {counted, std::nullopt},
        {copy, Row{Risk::safe, DLTone::green, L("설치됨 · %1$@", QStringLiteral("Kdenlive")), {}}},
        {other, Row{Risk::check, DLTone::amber, L("설치 여부 모름"),
                    L("설치한 앱을 찾지 못했어요. 아직 설치 전이라면 지운 뒤 다시 내려받아야 해요.")}},
    };
    for (const auto& c : cases) {
        const DLItem* item = find(items, c.path);
        const std::string name = c.path.section(QLatin1Char('/'), -1).toStdString();
        if (!c.row) {
            EXPECT_FALSE(item) << name << " is the installed application";
            continue;
        }
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->group, DLGroup::installer) << name;
        EXPECT_EQ(item->risk, c.row->risk) << name;
        EXPECT_EQ(item->badgeTone, c.row->tone) << name;
        EXPECT_EQ(item->badge, c.row->badge) << name;
        EXPECT_EQ(item->warn, c.row->warn) << name;
        EXPECT_EQ(item->selected, c.row->risk == Risk::safe) << name;
    }
    EXPECT_EQ(items.size(), 2);
}

// The store's own scan knows the applications it is handed and the launchers of the home: what the
// pane lists and counts, and what the overview's one-step clean and the review take (its safe
// items), holds no application.
TEST_F(DownloadsLinuxHomeTest, TheStoresItemsHoldNoApplication)
{
    const QString pot = image(QStringLiteral("Pot-2.7.4-x86_64.AppImage"));
    fx::desktopEntry(home, QStringLiteral(".local/share/applications/pot.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Pot")}, {QStringLiteral("Exec"), pot}});
    const QString kept = fx::appImage(home, QStringLiteral("Applications/Kdenlive-24.02.1-x86_64.AppImage"));
    const QString copy = image(QStringLiteral("Kdenlive-24.02.1-x86_64.AppImage"));
    // The real metadata reads where a file came from in the attribute browsers write.
    for (const QString& path : {pot, copy})
        ASSERT_EQ(
            ::setxattr(QFile::encodeName(path).constData(), "user.xdg.origin.url", "https://example.org/a", 21, 0), 0);
    (void)kept;

    DownloadsStore store;
    QCoro::waitFor(store.scan(installedApps()));
    ASSERT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.items().first().url, copy);
    EXPECT_TRUE(store.items().first().selected);
    EXPECT_EQ(store.safe(), store.items());
}

// Archives as Linux extracts them: a compressed tar into its name without both extensions or into
// its own top folder, which only the archive knows; a ZIP into its single top folder. What cannot be
// looked into is "cannot tell", never "not extracted".
TEST_F(DownloadsLinuxHomeTest, ArchivesExtractedTheLinuxWay)
{
    home.file(QStringLiteral("Downloads/go1.23.4.linux-amd64.tar.gz"), 64 << 10);
    home.file(QStringLiteral("Downloads/go/bin/go"), 4096);
    home.file(QStringLiteral("Downloads/node-v20.11.0-linux-x64.tar.xz"), 64 << 10);
    home.file(QStringLiteral("Downloads/node-v20.11.0-linux-x64/bin/node"), 4096);
    home.file(QStringLiteral("Downloads/backup-2019.tar.zst"), 64 << 10);
    home.file(QStringLiteral("Downloads/photos.tgz"), 64 << 10);
    test::extracted(home, QStringLiteral("Downloads/site.zip"), QStringLiteral("Downloads/site-main"),
                    {ZipEntry::folder(QStringLiteral("site-main/")),
                     ZipEntry::file(QStringLiteral("site-main/index.html"), "<html>"),
                     ZipEntry::file(QStringLiteral("site-main/css/a.css"), "a{}")},
                    true);
    test::extracted(
        home, QStringLiteral("Downloads/proj.zip"), QStringLiteral("Downloads/proj-1.0"),
        {ZipEntry::file(QStringLiteral("proj-1.0/a.txt"), "a"), ZipEntry::file(QStringLiteral("proj-1.0/b.txt"), "b")},
        true);
    QFile::remove(dl(QStringLiteral("proj-1.0/b.txt")));
    ASSERT_TRUE(test::writeZip(dl(QStringLiteral("notes.zip")), {ZipEntry::file(QStringLiteral("a.txt"), "a"),
                                                                 ZipEntry::file(QStringLiteral("b.txt"), "b")}));
    // Two top folders: neither is the archive's folder.
    ASSERT_TRUE(test::writeZip(dl(QStringLiteral("two.zip")), {ZipEntry::file(QStringLiteral("x/a.txt"), "a"),
                                                               ZipEntry::file(QStringLiteral("y/b.txt"), "b")}));
    home.file(QStringLiteral("Downloads/x/a.txt"), QByteArray("a"));

    DownloadsStore::Sources sources;
    sources.metadata = &metadata;
    const QList<DLItem> items = DownloadsStore::collect({}, {}, sources);

    const Row cannotTell{Risk::check, DLTone::amber, L("내용 확인 못 함"),
                         L("이 압축 형식은 안을 들여다볼 수 없어서, 옆 폴더에 모두 풀렸는지 확인하지 못했어요.")};
    const Row notExtracted{Risk::danger, DLTone::secondary, L("압축 안 풂"),
                           L("압축을 푼 적이 없어요. 이 파일이 유일한 사본일 수 있으니 열어서 확인한 뒤 지우세요.")};
    const struct {
        const char* name;
        Row row;
    } cases[] = {
        {"go1.23.4.linux-amd64.tar.gz", cannotTell},
        {"node-v20.11.0-linux-x64.tar.xz", cannotTell},
        {"backup-2019.tar.zst", cannotTell},
        {"photos.tgz", cannotTell},
        {"site.zip", {Risk::safe, DLTone::green, L("압축 푼 폴더 있음"), {}, QStringLiteral("site-main")}},
        {"proj.zip",
         {Risk::danger, DLTone::rose, L("풀린 폴더에 빠진 파일 있음"),
          L("옆 폴더에 없는 파일이 이 압축 파일 안에 있어요. 지우면 그 파일들의 유일한 사본이 사라질 수 있어요.")}},
        {"notes.zip", notExtracted},
        {"two.zip", notExtracted},
    };
    ASSERT_EQ(items.size(), qsizetype(std::size(cases))) << "extracted folders are not listed themselves";
    for (const auto& c : cases) {
        const DLItem* item = find(items, dl(QString::fromUtf8(c.name)));
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->group, DLGroup::archive) << c.name;
        EXPECT_EQ(item->risk, c.row.risk) << c.name;
        EXPECT_EQ(item->badgeTone, c.row.tone) << c.name;
        EXPECT_EQ(item->badge, c.row.badge) << c.name;
        EXPECT_EQ(item->warn, c.row.warn) << c.name;
        EXPECT_EQ(item->selected, c.row.risk == Risk::safe) << c.name;
        EXPECT_EQ(item->requiresPath, c.row.folder.isEmpty() ? std::nullopt : std::optional(dl(c.row.folder)))
            << c.name;
    }
}
