// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LinuxAppScan.h"
#include "features/apps/LinuxRelated.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/LinuxOrphans.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "platform/LinuxMetadata.h"

#include "support/EndToEnd.h"
#include "support/FakeProc.h"
#include "support/LinuxFixtures.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace tidora;
using test::Distro;
using test::KiB;
using test::LinuxDistroHome;
using test::TestHome;
namespace fx = test::LinuxFixtures;
using Installation = LinuxDistroHome::Installation;

namespace {

const QDateTime kNow = QDateTime::currentDateTime();

// One application of a Linux desktop, built installed or removed (what it left behind stays), with
// what its removal leaves to offer and what must never be offered either way. Paths relative to the
// home.
struct AppCase {
    const char* name;
    std::function<void(LinuxDistroHome&, bool installed)> build;
    std::function<QStringList(const LinuxDistroHome&)> leftovers;
    QStringList never;
};

QStringList none(const LinuxDistroHome&)
{
    return {};
}

std::function<QStringList(const LinuxDistroHome&)> always(QStringList paths)
{
    return [paths](const LinuxDistroHome&) { return paths; };
}

const QList<AppCase>& cases()
{
    static const QList<AppCase> list{
        {"AppImage whose data has its reverse-domain id, no launcher",
         [](LinuxDistroHome& d, bool installed) {
             TestHome& h = d.home();
             if (installed)
                 fx::appImage(h, QStringLiteral("Applications/Pot-2.7.4-x86_64.AppImage"));
             h.file(QStringLiteral(".config/com.pot-app.desktop/config.json"), 4 * KiB);
             h.file(QStringLiteral(".local/share/com.pot-app.desktop/history.db"), 8 * KiB);
             h.file(QStringLiteral(".cache/com.pot-app.desktop/cache.bin"), 16 * KiB);
         },
         none,
         {QStringLiteral(".config/com.pot-app.desktop"), QStringLiteral(".local/share/com.pot-app.desktop"),
          QStringLiteral(".cache/com.pot-app.desktop")}},
        {"AppImage in ~/AppImages with its manager's launcher",
         [](LinuxDistroHome& d, bool installed) {
             TestHome& h = d.home();
             const QString image = h.path(QStringLiteral("AppImages/Spacedrive-0.4.2-x86_64.AppImage"));
             if (installed)
                 fx::appImage(h, QStringLiteral("AppImages/Spacedrive-0.4.2-x86_64.AppImage"));
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/gearlever_spacedrive_9a1b.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Spacedrive")},
                               {QStringLiteral("Exec"), image},
                               {QStringLiteral("Icon"), QStringLiteral("gearlever_spacedrive_9a1b")}});
             h.file(QStringLiteral(".local/share/com.spacedrive.desktop/library.db"), 8 * KiB);
             h.file(QStringLiteral(".cache/com.spacedrive.desktop/thumbs"), 16 * KiB);
         },
         always({QStringLiteral(".local/share/applications/gearlever_spacedrive_9a1b.desktop"),
                 QStringLiteral(".local/share/com.spacedrive.desktop"),
                 QStringLiteral(".cache/com.spacedrive.desktop")}),
         {}},
        {"package whose data folder is named otherwise than its desktop id",
         [](LinuxDistroHome& d, bool installed) {
             TestHome& h = d.home();
             if (installed)
                 d.package(QStringLiteral("git-butler"), QStringLiteral("git-butler.desktop"),
                           {{QStringLiteral("Name"), QStringLiteral("GitButler")},
                            {QStringLiteral("Exec"), QStringLiteral("git-butler-tauri %U")}},
                           QStringLiteral("/usr/bin/git-butler-tauri"));
             else
                 d.removedPackage(QStringLiteral("git-butler"));
             h.file(QStringLiteral(".config/com.gitbutler.app/settings.json"), 4 * KiB);
             h.file(QStringLiteral(".cache/com.gitbutler.app/logs"), 8 * KiB);
         },
         // Only dpkg remembers a removed package; elsewhere nothing proves it was there.
         [](const LinuxDistroHome& d) {
             return d.hasDpkg() ? QStringList{QStringLiteral(".config/com.gitbutler.app"),
                                              QStringLiteral(".cache/com.gitbutler.app")}
                                : QStringList{};
         },
         {}},
        {"snap in the distribution's own mount folder",
         [](LinuxDistroHome& d, bool installed) {
             if (installed)
                 d.snap(QStringLiteral("firefox"), QStringLiteral("Firefox"), QStringLiteral("128.0"));
             d.home().file(QStringLiteral("snap/firefox/common/.mozilla/firefox/p.default/places.sqlite"), 32 * KiB);
         },
         always({QStringLiteral("snap/firefox")}),
         {}},
        {"Flatpak of an installation declared in installations.d",
         [](LinuxDistroHome& d, bool installed) {
             if (installed)
                 d.flatpak(Installation::extra, QStringLiteral("org.extra.Viewer"), QStringLiteral("Viewer"),
                           QStringLiteral("2.1"));
             d.home().file(QStringLiteral(".var/app/org.extra.Viewer/data/viewer.db"), 8 * KiB);
         },
         always({QStringLiteral(".var/app/org.extra.Viewer")}),
         {}},
        {"reverse-domain cache folder with nothing proving its application ran",
         [](LinuxDistroHome& d, bool) { d.home().file(QStringLiteral(".cache/com.nothing.Proved/blob"), 8 * KiB); },
         none,
         {QStringLiteral(".cache/com.nothing.Proved")}},
        {"launcher of a program in an sbin folder",
         [](LinuxDistroHome& d, bool installed) {
             if (installed)
                 fx::program(d.home(), QStringLiteral(".system") + d.adminBin() + QStringLiteral("/partlist"));
             fx::desktopEntry(d.home(), QStringLiteral(".local/share/applications/partlist.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Partitions")},
                               {QStringLiteral("Exec"), QStringLiteral("partlist -l")}});
         },
         always({QStringLiteral(".local/share/applications/partlist.desktop")}),
         {}},
        {"Steam game's launcher",
         [](LinuxDistroHome& d, bool installed) {
             if (installed)
                 fx::program(d.home(), QStringLiteral(".system") + d.steamBin() + QStringLiteral("/steam"));
             fx::desktopEntry(d.home(), QStringLiteral(".local/share/applications/Portal 2.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Portal 2")},
                               {QStringLiteral("Exec"), QStringLiteral("steam steam://rungameid/620")}});
         },
         // A game lives in Steam's library: its launcher is never called dead.
         none,
         {QStringLiteral(".local/share/applications/Portal 2.desktop")}},
        {"user's copy of a packaged application's entry",
         [](LinuxDistroHome& d, bool installed) {
             if (installed)
                 d.package(QStringLiteral("gnome-text-editor"), QStringLiteral("org.gnome.TextEditor.desktop"),
                           {{QStringLiteral("Name"), QStringLiteral("Text Editor")},
                            {QStringLiteral("Exec"), QStringLiteral("gnome-text-editor %U")}},
                           QStringLiteral("/usr/bin/gnome-text-editor"));
             fx::desktopEntry(d.home(), QStringLiteral(".local/share/applications/org.gnome.TextEditor.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Text Editor")},
                               {QStringLiteral("Exec"), QStringLiteral("gnome-text-editor --new-window %U")}});
             d.home().file(QStringLiteral(".cache/org.gnome.TextEditor/session"), 8 * KiB);
         },
         always({QStringLiteral(".local/share/applications/org.gnome.TextEditor.desktop"),
                 QStringLiteral(".cache/org.gnome.TextEditor")}),
         {}},
        {"launchers that run their scripts with one interpreter",
         [](LinuxDistroHome& d, bool installed) {
             TestHome& h = d.home();
             fx::program(h, QStringLiteral(".system/usr/bin/python3"));
             if (installed)
                 h.file(QStringLiteral(".system/opt/mytool/x.py"), QByteArray("print('tool')\n"));
             h.file(QStringLiteral(".system/opt/notes/notes.py"), QByteArray("print('notes')\n"));
             h.file(QStringLiteral(".system/opt/sync/daemon.py"), QByteArray("print('sync')\n"));
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/mytool.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("My Tool")},
                               {QStringLiteral("Exec"), QStringLiteral("python3 /opt/mytool/x.py")}});
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/notes.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Notes")},
                               {QStringLiteral("Exec"), QStringLiteral("python3 /opt/notes/notes.py")}});
             fx::desktopEntry(h, QStringLiteral(".config/autostart/sync-daemon.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Sync Daemon")},
                               {QStringLiteral("Exec"), QStringLiteral("sh -c \"python3 /opt/sync/daemon.py\"")}});
             h.file(QStringLiteral(".config/mytool/settings.ini"), 4 * KiB);
             h.file(QStringLiteral(".config/notes/notes.db"), 4 * KiB);
         },
         always({QStringLiteral(".local/share/applications/mytool.desktop"), QStringLiteral(".config/mytool")}),
         {QStringLiteral(".local/share/applications/notes.desktop"),
          QStringLiteral(".config/autostart/sync-daemon.desktop"), QStringLiteral(".config/notes")}},
        {"AppImage's launcher and its own config folder",
         [](LinuxDistroHome& d, bool installed) {
             TestHome& h = d.home();
             const QString image = h.path(QStringLiteral("Applications/balenaEtcher-1.18.11-x86_64.AppImage"));
             if (installed)
                 fx::appImage(h, QStringLiteral("Applications/balenaEtcher-1.18.11-x86_64.AppImage"));
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_0f3c-balenaEtcher.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("balenaEtcher")},
                               {QStringLiteral("Exec"), QLatin1Char('"') + image + QStringLiteral("\" %U")}});
             h.file(QStringLiteral(".config/balena-etcher/config.json"), 20 * KiB);
         },
         always({QStringLiteral(".local/share/applications/appimagekit_0f3c-balenaEtcher.desktop"),
                 QStringLiteral(".config/balena-etcher")}),
         {}},
        {"package known by its window class and link schemes",
         [](LinuxDistroHome& d, bool installed) {
             const fx::Keys keys{
                 {QStringLiteral("Name"), QStringLiteral("Zoom Workplace")},
                 {QStringLiteral("Exec"), QStringLiteral("/usr/bin/zoom %U")},
                 {QStringLiteral("StartupWMClass"), QStringLiteral("zoom")},
                 {QStringLiteral("MimeType"), QStringLiteral("x-scheme-handler/zoommtg;x-scheme-handler/zoomus;")}};
             if (installed)
                 d.package(QStringLiteral("zoom"), QStringLiteral("Zoom.desktop"), keys,
                           QStringLiteral("/usr/bin/zoom"));
             fx::desktopEntry(d.home(), QStringLiteral(".local/share/applications/Zoom.desktop"), keys);
             d.home().file(QStringLiteral(".zoom/data/zoomus.db"), 12 * KiB);
             d.home().file(QStringLiteral(".config/zoomus.conf"), 4 * KiB);
         },
         always({QStringLiteral(".local/share/applications/Zoom.desktop"), QStringLiteral(".zoom"),
                 QStringLiteral(".config/zoomus.conf")}),
         {}},
    };
    return list;
}

// The installed-only cases: an AppImage that is a link, a packaged editor spread over packages, an
// application never used.
void buildInstalledOnly(LinuxDistroHome& d)
{
    TestHome& h = d.home();
    fx::appImage(h, QStringLiteral("Downloads/Tool-1.0-x86_64.AppImage"));
    h.symlink(QStringLiteral("Applications/Tool.AppImage"),
              h.path(QStringLiteral("Downloads/Tool-1.0-x86_64.AppImage")));
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_77aa-Tool.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Tool")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("Applications/Tool.AppImage"))},
                      {QStringLiteral("Icon"), QStringLiteral("appimagekit_77aa-Tool")}});
    h.file(QStringLiteral(".local/share/icons/hicolor/256x256/apps/appimagekit_77aa-Tool.png"), 4 * KiB);
    h.file(QStringLiteral(".config/Tool/prefs"), 4 * KiB);

    // vim: the program through alternatives in "vim", the entry in "vim-common", the runtime beside.
    const QString entry =
        d.package(QStringLiteral("vim-common"), QStringLiteral("vim.desktop"),
                  {{QStringLiteral("Name"), QStringLiteral("Vim")}, {QStringLiteral("Exec"), QStringLiteral("vim %F")}},
                  QStringLiteral("/usr/bin/vimtutor"), 251, QStringLiteral("vim"));
    Q_UNUSED(entry)
    const QString basic = fx::program(h, QStringLiteral(".system/usr/bin/vim.basic"));
    h.symlink(QStringLiteral(".system/etc/alternatives/vim"), basic);
    h.symlink(QStringLiteral(".system/usr/bin/vim"), h.path(QStringLiteral(".system/etc/alternatives/vim")));
    d.packageLine(QStringLiteral("vim"), 3600, {basic}, QStringLiteral("vim"),
                  {QStringLiteral("vim-common"), QStringLiteral("vim-runtime"), QStringLiteral("libc6")});
    d.packageLine(QStringLiteral("vim-runtime"), 36000, {h.path(QStringLiteral(".system/usr/share/vim/vim90"))},
                  QStringLiteral("vim"));
    d.packageLine(QStringLiteral("libc6"), 13000, {h.path(QStringLiteral(".system/usr/lib/libc.so.6"))},
                  QStringLiteral("glibc"));
}

struct Built {
    QList<InstalledApp> apps;
    LinuxOrphans::Result leftovers;
};

Built scan(const LinuxDistroHome& d)
{
    const auto db = d.packages();
    LinuxAppScan::Options scanOptions;
    scanOptions.packages = [db] { return db; };
    Built b;
    b.apps = LinuxAppScan::enumerate(scanOptions, LinuxMetadata::instance());
    QSet<QString> installed;
    for (const InstalledApp& a : std::as_const(b.apps))
        installed.insert(a.bundleID.toLower());
    LinuxOrphans::Options options;
    options.packages = [db] { return db; };
    b.leftovers = LinuxOrphans::collect(installed, options);
    return b;
}

QStringList offered(const LinuxOrphans::Result& r, const TestHome& h)
{
    QStringList out;
    for (const Orphan& o : r.orphans)
        for (const QList<CleanTarget>* list : {&o.files, &o.kept})
            for (const CleanTarget& t : *list)
                out << t.url.mid(h.root().size() + 1);
    out.sort();
    return out;
}

const InstalledApp* named(const QList<InstalledApp>& apps, const QString& name)
{
    for (const InstalledApp& a : apps)
        if (a.name == name)
            return &a;
    return nullptr;
}

QStringList relatedOf(const InstalledApp& app, const TestHome& h)
{
    const AppSources sources = AppSources::current();
    QStringList out;
    for (const Leftover& l : LinuxRelated::find(app, sources, LinuxRelated::others(app, sources)))
        out << l.url.mid(h.root().size() + 1);
    out.sort();
    return out;
}

} // namespace

// A Linux home with every case, on each distribution's layout: with the applications installed
// nothing they use is offered (in the leftovers tab, or as another application's related files),
// and with them removed exactly what they left is offered, proven by what only a removed
// application leaves: its sandbox, its launcher of a program that is gone, dpkg's memory of it.
TEST(LinuxDistroHome, InstalledKeepTheirFilesRemovedLeaveTheirs)
{
    for (const Distro distro : {Distro::ubuntu, Distro::debian, Distro::fedora, Distro::arch}) {
        SCOPED_TRACE(LinuxDistroHome::name(distro));
        {
            SCOPED_TRACE("installed");
            TestHome h;
            LinuxDistroHome d(h, distro);
            for (const AppCase& c : cases())
                c.build(d, true);
            buildInstalledOnly(d);
            const Built b = scan(d);
            EXPECT_TRUE(b.leftovers.answered);
            EXPECT_EQ(offered(b.leftovers, h), QStringList{});

            QStringList kinds;
            for (const InstalledApp& a : b.apps)
                kinds << a.name + QLatin1Char(' ') + LinuxAppScan::kindName(a.kind);
            kinds.sort();
            QStringList expectedKinds{QStringLiteral("GitButler package"),     QStringLiteral("My Tool launcher"),
                                      QStringLiteral("Notes launcher"),        QStringLiteral("Partitions launcher"),
                                      QStringLiteral("Portal 2 launcher"),     QStringLiteral("Pot appimage"),
                                      QStringLiteral("Spacedrive appimage"),   QStringLiteral("Text Editor package"),
                                      QStringLiteral("Tool appimage"),         QStringLiteral("Viewer flatpak-system"),
                                      QStringLiteral("Vim package"),           QStringLiteral("Zoom Workplace package"),
                                      QStringLiteral("balenaEtcher appimage"), QStringLiteral("Firefox snap")};
            expectedKinds.sort();
            EXPECT_EQ(kinds, expectedKinds);

            // The user's copy is the packaged application: its removal is the package manager's.
            if (const InstalledApp* editor = named(b.apps, QStringLiteral("Text Editor"))) {
                EXPECT_TRUE(editor->isPackaged());
                EXPECT_TRUE(editor->url.endsWith(
                    QStringLiteral(".system/usr/share/applications/org.gnome.TextEditor.desktop")));
            }
            // Known by its script, never by python3: no other launcher of python3 is its.
            if (const InstalledApp* tool = named(b.apps, QStringLiteral("My Tool"))) {
                const RunningApps::Match m = tool->runningMatch();
                EXPECT_EQ(m.launch.kind, LaunchCommand::Kind::Script);
                EXPECT_EQ(m.launch.name, h.path(QStringLiteral(".system/opt/mytool/x.py")));
                EXPECT_TRUE(m.program.isEmpty());
                EXPECT_EQ(relatedOf(*tool, h), QStringList{QStringLiteral(".config/mytool")});
            }
            // A linked AppImage takes its launcher and icon along, not what the file it points at uses.
            if (const InstalledApp* tool = named(b.apps, QStringLiteral("Tool"))) {
                EXPECT_EQ(
                    relatedOf(*tool, h),
                    (QStringList{QStringLiteral(".local/share/applications/appimagekit_77aa-Tool.desktop"),
                                 QStringLiteral(".local/share/icons/hicolor/256x256/apps/appimagekit_77aa-Tool.png")}));
            }
            if (const InstalledApp* vim = named(b.apps, QStringLiteral("Vim"))) {
                if (d.hasDpkg()) {
                    EXPECT_EQ(vim->listedSize, (251 + 3600 + 36000) * KiB) << "vim-common, vim and vim-runtime";
                }
                // Never opened: no use record, so never quiet, however old.
                EXPECT_FALSE(vim->lastUsed.has_value());
                EXPECT_FALSE(InstalledAppsStore::isQuiet(*vim, RunningApps(), kNow.addYears(2)));
            }
            // The snap stays an application wherever the distribution mounts it.
            const InstalledApp* firefox = named(b.apps, QStringLiteral("Firefox"));
            ASSERT_NE(firefox, nullptr);
            EXPECT_TRUE(firefox->url.startsWith(h.path(d.snapMount())));
            // Data under a reverse-domain id is the application's its words name, offered unchosen.
            if (const InstalledApp* pot = named(b.apps, QStringLiteral("Pot"))) {
                EXPECT_EQ(relatedOf(*pot, h), (QStringList{QStringLiteral(".cache/com.pot-app.desktop"),
                                                           QStringLiteral(".config/com.pot-app.desktop"),
                                                           QStringLiteral(".local/share/com.pot-app.desktop")}));
            }
            if (const InstalledApp* notes = named(b.apps, QStringLiteral("Notes"))) {
                EXPECT_EQ(relatedOf(*notes, h), QStringList{QStringLiteral(".config/notes")});
            }
        }
        {
            SCOPED_TRACE("removed");
            TestHome h;
            LinuxDistroHome d(h, distro);
            QStringList expected;
            for (const AppCase& c : cases()) {
                c.build(d, false);
                expected << c.leftovers(d);
            }
            expected.sort();
            const Built b = scan(d);
            EXPECT_TRUE(b.leftovers.answered);
            const QStringList got = offered(b.leftovers, h);
            EXPECT_EQ(got, expected);
            for (const AppCase& c : cases())
                for (const QString& never : c.never)
                    EXPECT_FALSE(got.contains(never)) << c.name << ": " << never.toStdString();
        }
    }
}

// The same home with every application installed, and two of them running (an AppImage, known by the
// file it was started from, and a snap, by its control group), through the panes that offer files:
// the leftovers tab and the review offer nothing of theirs as a leftover, Downloads never offers the
// AppImage kept there, and a running application's cache is shown but never chosen.
TEST(LinuxDistroHome, NoPaneOffersWhatInstalledOrRunningApplicationsUse)
{
    for (const Distro distro : {Distro::ubuntu, Distro::fedora, Distro::arch}) {
        SCOPED_TRACE(LinuxDistroHome::name(distro));
        test::EndToEndModel e2e;
        TestHome& h = e2e.home;
        LinuxDistroHome d(h, distro);
        for (const AppCase& c : cases())
            c.build(d, true);
        buildInstalledOnly(d);
        // Large enough for the cache scan to list them.
        h.file(QStringLiteral(".cache/com.pot-app.desktop/shaders.bin"), 1'500'000);
        h.file(QStringLiteral("snap/firefox/common/.cache/mozilla/firefox/p.default/cache2/entries/a"), 1'500'000);
        h.file(QStringLiteral(".cache/com.spacedrive.desktop/thumbs.db"), 1'500'000);

        test::fakeProcess(
            h, {301,
                QStringLiteral("/tmp/.mount_PotXyz/pot"),
                {QStringLiteral("/tmp/.mount_PotXyz/pot")},
                {},
                {QStringLiteral("APPIMAGE=") + h.path(QStringLiteral("Applications/Pot-2.7.4-x86_64.AppImage"))},
                {},
                {}});
        const QString proc = test::fakeProcess(
            h, {302,
                QStringLiteral("/snap/firefox/4173/usr/lib/firefox/firefox"),
                {QStringLiteral("/snap/firefox/4173/usr/lib/firefox/firefox")},
                {},
                {},
                {},
                QStringLiteral(
                    "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.firefox.firefox-2.scope")});
        const RunningApps running = RunningApps::snapshot(proc);

        const Built found = scan(d);
        const auto db = d.packages();
        AppModel& m = e2e.model;
        m.installed().setScanner([apps = found.apps] { return apps; });
        m.orphans().setScanner([db](const QSet<QString>& installed) {
            LinuxOrphans::Options options;
            options.packages = [db] { return db; };
            return LinuxOrphans::collect(installed, options).orphans;
        });
        m.caches().setRunningProbe([running] { return running; });
        m.review().setRunningSource([running] { return running; });
        m.fcp().setSearch([]() -> QCoro::Task<QStringList> { co_return QStringList{}; });
        m.fcp().setScanner([](const QStringList&) { return QList<FCPLibrary>{}; });
        m.extras().setScanner([] { return ExtraStore::Findings{}; });

        m.review().start(m);
        ASSERT_TRUE(test::spinUntil([&] { return m.review().phase() == ReviewStore::Phase::done; }, 60000));

        const QString image = h.path(QStringLiteral("Downloads/Tool-1.0-x86_64.AppImage"));
        const QStringList runningCaches{h.path(QStringLiteral(".cache/com.pot-app.desktop")),
                                        h.path(QStringLiteral("snap/firefox"))};
        auto usedByRunning = [&](const QString& path) {
            return std::any_of(runningCaches.begin(), runningCaches.end(), [&](const QString& root) {
                return path == root || path.startsWith(root + QLatin1Char('/'));
            });
        };

        EXPECT_TRUE(m.orphans().items().isEmpty());
        // The AppImage a launcher starts from Downloads is shown as the application it is, never chosen.
        for (const DLItem& item : m.downloads().items()) {
            if (item.url != image)
                continue;
            EXPECT_EQ(item.risk, Risk::check);
            EXPECT_FALSE(item.selected);
        }
        // The snap's cache has a known owner: marked running. Pot's is named only by a word of its
        // reverse-domain folder, so its owner is unsure and it is never chosen either way.
        QStringList runningRows;
        for (const CacheItem& item : m.caches().items()) {
            if (!usedByRunning(item.url))
                continue;
            runningRows << item.url.mid(h.root().size() + 1);
            EXPECT_FALSE(item.selected) << item.url.toStdString();
            if (item.url.startsWith(h.path(QStringLiteral("snap/firefox")))) {
                EXPECT_TRUE(item.running);
            }
        }
        EXPECT_EQ(runningRows.size(), 2) << runningRows.join(QLatin1Char(' ')).toStdString();
        for (const ReviewGroup& g : m.review().groups()) {
            EXPECT_NE(g.id, QStringLiteral("orphans"));
            for (const ReviewItem& item : g.items)
                for (const CleanTarget& t : item.targets) {
                    EXPECT_NE(t.url, image) << g.id.toStdString();
                    if (usedByRunning(t.url)) {
                        EXPECT_FALSE(item.selected) << t.url.toStdString();
                    }
                }
        }
    }
}

// A source the system configures that cannot answer now says "cannot tell" for its applications,
// never "removed": a Flatpak installation installations.d declares on a disk that is not mounted, a
// snap mount folder snapd's units name that is not there, the package database dpkg keeps when it
// cannot be read, the folder of an AppImage behind a link to a volume that is not there or on a disk
// fstab mounts that is not mounted. Nothing of theirs is offered as a leftover, and the collection
// says it could not check everything.
TEST(LinuxDistroHome, ASourceThatCannotAnswerCannotTell)
{
    struct Case {
        const char* name;
        std::function<void(LinuxDistroHome&)> build;
        /// The package database cannot be read where the system keeps one.
        bool databaseUnreadable = false;
    };
    const auto declare = [](LinuxDistroHome& d, const QString& path) {
        d.home().file(QStringLiteral(".system/etc/flatpak/installations.d/disk.conf"),
                      QStringLiteral("[Installation \"disk\"]\nPath=%1\nDisplayName=Disk\n").arg(path).toUtf8());
        d.home().file(QStringLiteral(".var/app/org.disk.Viewer/data/viewer.db"), 8 * KiB);
    };
    const QList<Case> cases{
        {"Flatpak installation declared on a disk that is not mounted",
         [&](LinuxDistroHome& d) { declare(d, QStringLiteral("/mnt/disk/flatpak")); }},
        {"Flatpak installation declared at an empty mount point",
         [&](LinuxDistroHome& d) {
             d.home().dir(QStringLiteral(".system/mnt/disk"));
             declare(d, QStringLiteral("/mnt/disk"));
         }},
        {"snap mount folder snapd's units name, not there",
         [](LinuxDistroHome& d) {
             const QString where = d.snapMount().mid(qsizetype(qstrlen(".system"))) + QStringLiteral("/firefox/42");
             d.home().file(
                 QStringLiteral(".system/etc/systemd/system/snap-firefox-42.mount"),
                 QStringLiteral("[Mount]\nWhat=/var/lib/snapd/snaps/firefox_42.snap\nWhere=%1\n").arg(where).toUtf8());
             d.home().file(QStringLiteral("snap/firefox/common/.mozilla/places.sqlite"), 32 * KiB);
         }},
        {"package database that cannot be read",
         [](LinuxDistroHome& d) {
             if (d.hasDpkg())
                 d.home().file(QStringLiteral(".system/var/lib/dpkg/status"), QByteArray("Package: notes\n"));
             // A launcher whose program is gone is dead whatever the database says; the folder named
             // like it may be an installed package's.
             fx::desktopEntry(d.home(), QStringLiteral(".local/share/applications/notes.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Notes")},
                               {QStringLiteral("Exec"), QStringLiteral("/opt/notes/notes")}});
             d.home().file(QStringLiteral(".config/notes/notes.db"), 8 * KiB);
         },
         true},
        {"AppImage behind a link to a volume that is not there",
         [](LinuxDistroHome& d) {
             TestHome& h = d.home();
             h.symlink(QStringLiteral("Apps"), h.path(QStringLiteral(".system/media/disk/Apps")));
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_12ab-Sketch.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Sketch")},
                               {QStringLiteral("Exec"), h.path(QStringLiteral("Apps/Sketch-2.0-x86_64.AppImage"))}});
             h.file(QStringLiteral(".config/Sketch/prefs"), 4 * KiB);
         }},
        {"AppImage on a disk fstab mounts, not mounted",
         [](LinuxDistroHome& d) {
             TestHome& h = d.home();
             h.file(QStringLiteral(".system/etc/fstab"),
                    QByteArray("# <fs> <dir> <type> <options> <dump> <pass>\n"
                               "UUID=1234 / ext4 defaults 0 1\n"
                               "UUID=abcd /srv/tidora\\040disk ext4 defaults,nofail 0 2\n"));
             h.dir(QStringLiteral(".system/srv/tidora disk"));
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_34cd-Board.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Board")},
                               {QStringLiteral("Exec"), QStringLiteral("\"/srv/tidora disk/Apps/Board.AppImage\"")}});
             h.file(QStringLiteral(".config/Board/prefs"), 4 * KiB);
         }},
    };
    for (const Distro distro : {Distro::ubuntu, Distro::fedora, Distro::arch}) {
        SCOPED_TRACE(LinuxDistroHome::name(distro));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TestHome h;
            LinuxDistroHome d(h, distro);
            c.build(d);
            const auto db = c.databaseUnreadable ? std::nullopt : d.packages();
            LinuxOrphans::Options options;
            options.packages = [db] { return db; };
            const LinuxOrphans::Result r = LinuxOrphans::collect({}, options);
            const QStringList got = offered(r, h);
            if (c.databaseUnreadable && !d.hasDpkg()) {
                // Where no package database is kept there is none to ask: the launcher's folder is its.
                EXPECT_EQ(got, (QStringList{QStringLiteral(".config/notes"),
                                            QStringLiteral(".local/share/applications/notes.desktop")}));
                continue;
            }
            if (c.databaseUnreadable) {
                EXPECT_EQ(got, QStringList{QStringLiteral(".local/share/applications/notes.desktop")});
            } else {
                EXPECT_EQ(got, QStringList{});
            }
            EXPECT_FALSE(r.answered);
        }
    }
}
