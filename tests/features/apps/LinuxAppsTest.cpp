// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/apps/AppRemoval.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/LeftoverFinder.h"
#include "features/apps/LinuxAppScan.h"
#include "features/apps/LinuxRelated.h"
#include "features/clean/CleanRun.h"
#include "features/review/ReviewGroups.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxTrash.h"
#include "ui/Motion.h"

#include "AppsFixture.h"
#include "support/LinuxFixtures.h"
#include "support/ManualTicks.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;
using test::TestHome;
namespace fx = test::LinuxFixtures;

namespace {

constexpr qint64 KB = 1024;
// Taken once, when the program starts, so the ages computed from it within a test agree with each
// other.
const QDateTime kNow = QDateTime::currentDateTime();

// One line for each application, with the root replaced by ~ so that it does not depend on where
// the test home lies. An empty version leaves two spaces in a row, as in the launcher Tool below.
QString describe(const InstalledApp& a, const TestHome& h)
{
    QString url = a.url;
    url.replace(h.root(), QStringLiteral("~"));
    return LinuxAppScan::kindName(a.kind) + QLatin1Char(' ') + a.name + QLatin1Char(' ') + a.version +
           QLatin1Char(' ') + url;
}

// Without a database the packages callback returns no value, so no desktop entry can be put down
// to a package. The lambda keeps its own copy of db and does not depend on the argument's
// lifetime.
LinuxAppScan::Options scanOptions(std::optional<PackageDatabase> db = std::nullopt, const QString& language = {})
{
    LinuxAppScan::Options o;
    o.language = language;
    o.packages = [db] { return db; };
    return o;
}

} // namespace

// Every kind a Linux desktop installs, each application once; entries that launch nothing the user
// could open are left out: NoDisplay, Hidden, a TryExec or program that is not there, a broken file.
TEST(LinuxAppScan, ListsEveryKindOnce)
{
    TestHome h;
    const QString obsidian = fx::appImage(h, QStringLiteral("Applications/Obsidian-1.5.3.AppImage"), 64 * KB);
    // This entry starts the AppImage above, so the two make one row: the name and the identifier
    // come from the entry, the path from the image.
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_4f1c-Obsidian.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Obsidian")},
                      {QStringLiteral("Name[ko]"), QStringLiteral("옵시디언")},
                      {QStringLiteral("Exec"), QLatin1Char('"') + obsidian + QStringLiteral("\" %U")},
                      {QStringLiteral("X-AppImage-Version"), QStringLiteral("1.5.3")}});
    // No entry starts this one, so its name and version come from the file name:
    // Inkscape-1.3.2-x86_64 gives Inkscape and 1.3.2, with the processor part dropped.
    fx::appImage(h, QStringLiteral(".local/bin/Inkscape-1.3.2-x86_64.AppImage"), 64 * KB);
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Podcasts"),
                QStringLiteral("Podcasts"), QStringLiteral("0.7.1"));
    // The same layout under the system's folder: where an installation lies decides between
    // flatpak-user and flatpak-system.
    fx::flatpak(h, QStringLiteral(".system/var/lib/flatpak"), QStringLiteral("org.videolan.VLC"), QStringLiteral("VLC"),
                QStringLiteral("3.0.20"));
    // The 77 is the revision, which names the measured file spotify_77.snap; the version listed is
    // 1.2.31.
    fx::snap(h, QStringLiteral("spotify"), QStringLiteral("Spotify"), QStringLiteral("1.2.31"), QStringLiteral("77"),
             96 * KB);
    // The entry below gives its program without a folder, so the program has to exist where a bare
    // name is looked up, or the entry would be dropped.
    fx::program(h, QStringLiteral(".system/usr/bin/gnome-text-editor"));
    // The path is kept for the package database below: a package that lists this file is what
    // makes the row a package and not a launcher.
    const QString editor =
        fx::desktopEntry(h, QStringLiteral(".system/usr/share/applications/org.gnome.TextEditor.desktop"),
                         {{QStringLiteral("Name"), QStringLiteral("Text Editor")},
                          {QStringLiteral("Exec"), QStringLiteral("gnome-text-editor %U")}});
    // No package lists this one, so it stays a launcher, and its row points at the desktop file,
    // not at the program.
    const QString tool = fx::program(h, QStringLiteral("opt/tool/run"));
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/tool.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Tool")}, {QStringLiteral("Exec"), tool}});
    // Not listed: helpers and hidden ones, missing programs, a broken file, a link to another type.
    fx::desktopEntry(h, QStringLiteral(".system/usr/share/applications/helper.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Helper")},
                      {QStringLiteral("Exec"), tool},
                      {QStringLiteral("NoDisplay"), QStringLiteral("true")}});
    // Valid on its own. The user's file of the same name below says Hidden, and by the desktop
    // entry rules the user's folder goes before the system's, so the pair gives no row.
    fx::desktopEntry(h, QStringLiteral(".system/usr/share/applications/hidden.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Hidden")}, {QStringLiteral("Exec"), tool}});
    fx::desktopEntry(
        h, QStringLiteral(".local/share/applications/hidden.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Hidden")}, {QStringLiteral("Hidden"), QStringLiteral("true")}});
    // The program in Exec is there; the missing TryExec alone rules the entry out.
    fx::desktopEntry(h, QStringLiteral(".system/usr/share/applications/tryexec.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Try")},
                      {QStringLiteral("Exec"), tool},
                      {QStringLiteral("TryExec"), QStringLiteral("no-such-program-anywhere")}});
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/gone.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Gone")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("Applications/Gone.AppImage"))}});
    // The group header lacks its closing bracket, so nothing in the file belongs to a readable
    // group. The scan has to go on past it.
    h.file(QStringLiteral(".system/usr/share/applications/broken.desktop"), QByteArray("[Desktop Entry\nName=x\n"));
    h.file(QStringLiteral(".system/usr/share/applications/link.desktop"),
           QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n"));
    // Ties the editor's desktop file to its package, which supplies the version 43.2-1 and the
    // size of that row.
    const auto db = PackageDatabase::parse(
        fx::package(QStringLiteral("gnome-text-editor"), QStringLiteral("43.2-1"), 2856, {editor}));

    // With ko the scan takes Name[ko] where an entry has one; the others fall back to the plain
    // Name.
    const QList<InstalledApp> apps =
        LinuxAppScan::enumerate(scanOptions(db, QStringLiteral("ko")), LinuxMetadata::instance());
    QStringList described;
    for (const InstalledApp& a : apps)
        described << describe(a, h);
    EXPECT_EQ(
        described,
        (QStringList{
            QStringLiteral("appimage 옵시디언 1.5.3 ~/Applications/Obsidian-1.5.3.AppImage"),
            QStringLiteral("appimage Inkscape 1.3.2 ~/.local/bin/Inkscape-1.3.2-x86_64.AppImage"),
            QStringLiteral("launcher Tool  ~/.local/share/applications/tool.desktop"),
            QStringLiteral("flatpak-user Podcasts 0.7.1 ~/.local/share/flatpak/app/org.gnome.Podcasts"),
            QStringLiteral("package Text Editor 43.2-1 ~/.system/usr/share/applications/org.gnome.TextEditor.desktop"),
            QStringLiteral("flatpak-system VLC 3.0.20 ~/.system/var/lib/flatpak/app/org.videolan.VLC"),
            QStringLiteral("snap Spotify 1.2.31 ~/.system/snap/spotify")}));
    // Ends the test if the count is off, since the checks below index the list directly.
    ASSERT_EQ(apps.size(), 7);
    // The desktop file's name without its ending, prefix included. The Inkscape image has no
    // entry, so its identifier is the name part of its file name.
    EXPECT_EQ(apps[0].bundleID, QStringLiteral("appimagekit_4f1c-Obsidian"));
    EXPECT_EQ(apps[1].bundleID, QStringLiteral("Inkscape"));
    EXPECT_EQ(apps[3].bundleID, QStringLiteral("org.gnome.Podcasts"));
    // The database gives kibibytes and the record holds bytes: 2856 * 1024 is 2924544.
    EXPECT_EQ(apps[4].listedSize, 2856 * KB) << "the package's size comes from its database";
    EXPECT_TRUE(apps[6].sizePath.endsWith(QStringLiteral("/spotify_77.snap"))) << "a snap is measured by its file";
    for (const InstalledApp& a : apps)
        EXPECT_EQ(a.isPackaged(), a.kind != AppKind::appImage && a.kind != AppKind::launcher) << a.name.toStdString();
}

// The last use: the desktop's own record when it has one, else the program's access time when it
// was read after its last change.
TEST(LinuxAppScan, LastUseAndItsSource)
{
    TestHome h;
    fx::appImage(h, QStringLiteral("Applications/Quiet-1.0.AppImage"));
    // Both times lie far back, but setting them moves the file's status change time to now, which
    // is later than the access time.
    h.setTimes(QStringLiteral("Applications/Quiet-1.0.AppImage"), kNow.addDays(-300), kNow.addDays(-240));
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Podcasts"),
                QStringLiteral("Podcasts"), QStringLiteral("1"));
    // Cut to whole seconds, so the value still compares equal when a record keeps no fractions of
    // a second.
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(kNow.addDays(-3).toSecsSinceEpoch());
    fx::gnomeUsage(h, {{QStringLiteral("org.gnome.Podcasts.desktop"), seen}});
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.kde.kdenlive"),
                QStringLiteral("Kdenlive"), QStringLiteral("24.02"));
    const QDateTime kdeSeen = QDateTime::fromSecsSinceEpoch(kNow.addMonths(-7).toSecsSinceEpoch());
    // KDE's record puts applications: before the desktop file's name, where GNOME's above has the
    // bare name. Both have to lead back to the Flatpak's identifier.
    fx::kdeUsage(h, {{QStringLiteral("applications:org.kde.kdenlive.desktop"), kdeSeen}});

    const QList<InstalledApp> apps = LinuxAppScan::enumerate(scanOptions(), LinuxMetadata::instance());
    ASSERT_EQ(apps.size(), 3);
    // Returns a copy of the row with this name, which must be one of the three made above.
    const auto named = [&](const char* name) {
        return *std::find_if(apps.cbegin(), apps.cend(),
                             [&](const InstalledApp& a) { return a.name == QLatin1String(name); });
    };
    // Its access time was set, not moved by a start after its last change (as a never-run program,
    // or any on a disk mounted noatime, keeps it): no use record, so never quiet.
    const InstalledApp quiet = named("Quiet");
    EXPECT_EQ(quiet.usedFrom, UseSource::none);
    EXPECT_FALSE(quiet.lastUsed.has_value());
    const InstalledApp kdenlive = named("Kdenlive");
    EXPECT_EQ(kdenlive.usedFrom, UseSource::kde);
    EXPECT_EQ(kdenlive.lastUsed, kdeSeen);
    const InstalledApp podcasts = named("Podcasts");
    EXPECT_EQ(podcasts.usedFrom, UseSource::gnomeShell);
    EXPECT_EQ(podcasts.lastUsed, seen);
    // Asked as if a year had passed: a missing record must not be taken for long disuse.
    EXPECT_FALSE(InstalledAppsStore::isQuiet(quiet, RunningApps(), kNow.addYears(1)));
    // Seven months without use is quiet and three days is not, so the limit lies between the two.
    EXPECT_TRUE(InstalledAppsStore::isQuiet(kdenlive, RunningApps(), kNow));
    EXPECT_FALSE(InstalledAppsStore::isQuiet(podcasts, RunningApps(), kNow));
}

// The related files of each kind, by id and name, each named for what its Linux place holds (settings,
// application data and state, not the Mac's Preferences, support files and window state), and the
// guards: a second copy of the application gets nothing, a folder another application's id names is
// passed over, the desktop's shared folders are never an application's.
TEST(LinuxRelated, FoldersOfTheIdAndTheName)
{
    TestHome h;
    const QString image = fx::appImage(h, QStringLiteral("Applications/Obsidian-1.5.3.AppImage"));
    // The folders are in lower case while the name and the identifier are Obsidian, so the match
    // has to allow for case.
    const QString config = h.file(QStringLiteral(".config/obsidian/obsidian.json"), 4 * KB);
    const QString cache = h.path(QStringLiteral(".cache/obsidian"));
    h.file(QStringLiteral(".cache/obsidian/blob"), 16 * KB);
    h.file(QStringLiteral(".local/share/obsidian/vaults.db"), 8 * KB);
    h.file(QStringLiteral(".local/state/obsidian/window.json"), 4 * KB);
    // Starts the image, so it would be a dead entry once the image is gone; that is why it is
    // among the related files.
    const QString launcher = fx::desktopEntry(h, QStringLiteral(".local/share/applications/obsidian.desktop"),
                                              {{QStringLiteral("Name"), QStringLiteral("Obsidian")},
                                               {QStringLiteral("Exec"), image + QStringLiteral(" %U")}});
    // The file name is not the application's, but Exec runs the image, and so the entry has to go
    // with it.
    const QString autostart = fx::desktopEntry(h, QStringLiteral(".config/autostart/obsidian-sync.desktop"),
                                               {{QStringLiteral("Name"), QStringLiteral("Sync")},
                                                {QStringLiteral("Exec"), image + QStringLiteral(" --sync")}});
    // Taken once and used for the three searches below. The others() call is made anew for each,
    // so applications installed in between are taken into account.
    const AppSources sources = AppSources::current();
    // Filled in by hand and not by a scan, so the search sees just the fields set here.
    InstalledApp app;
    app.kind = AppKind::appImage;
    app.url = image;
    app.name = QStringLiteral("Obsidian");
    app.bundleID = QStringLiteral("Obsidian");
    app.program = image;
    QStringList found;
    // Each line is the path, the kind and a star when the entry starts ticked.
    for (const Leftover& l : LinuxRelated::find(app, sources, LinuxRelated::others(app, sources)))
        found << l.url.mid(h.root().size() + 1) + QLatin1Char(' ') + l.kind + (l.selected ? " *" : "");
    found.sort();
    // Settings and application data come without a star and wait for the user's tick; the cache,
    // the state, the launcher and the autostart entry start ticked.
    EXPECT_EQ(found, (QStringList{QStringLiteral(".cache/obsidian ") + L("캐시") + QStringLiteral(" *"),
                                  QStringLiteral(".config/autostart/obsidian-sync.desktop ") +
                                      L("로그인 시 자동 실행") + QStringLiteral(" *"),
                                  QStringLiteral(".config/obsidian ") + L("설정"),
                                  QStringLiteral(".local/share/applications/obsidian.desktop ") + L("기타") +
                                      QStringLiteral(" *"),
                                  QStringLiteral(".local/share/obsidian ") + L("앱 데이터"),
                                  QStringLiteral(".local/state/obsidian ") + L("앱 상태") + QStringLiteral(" *")}));
    Q_UNUSED(config)
    Q_UNUSED(cache)
    Q_UNUSED(launcher)
    Q_UNUSED(autostart)

    // A second copy of the same application: the folders may be the other's.
    fx::appImage(h, QStringLiteral(".local/bin/Obsidian-1.4.0.AppImage"));
    // The other copy is an older version, 1.4.0, and still counts as the same application. Nothing
    // at all is offered, not even the cache.
    EXPECT_TRUE(LinuxRelated::find(app, sources, LinuxRelated::others(app, sources)).isEmpty());

    // A Flatpak: its sandbox data; a reverse-domain entry of another application is passed over;
    // an application named like a shared folder never gets it.
    const QString podcasts = fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Fonts"),
                                         QStringLiteral("Fonts"), QStringLiteral("1"));
    // Its identifier begins with org.gnome.Fonts and a dot, so a match by prefix alone would hand
    // its cache folder to Fonts.
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Fonts.Helper"),
                QStringLiteral("Font Helper"), QStringLiteral("1"));
    h.file(QStringLiteral(".var/app/org.gnome.Fonts/config/x"), 4 * KB);
    // Matches the name Fonts apart from case, but this folder holds the user's fonts for the whole
    // desktop.
    h.file(QStringLiteral(".local/share/fonts/MyFont.ttf"), 4 * KB);
    h.file(QStringLiteral(".cache/org.gnome.Fonts.Helper/x"), 4 * KB);
    h.file(QStringLiteral(".cache/org.gnome.Fonts.thumbnails/x"), 4 * KB);
    InstalledApp fonts;
    fonts.kind = AppKind::flatpakUser;
    // The variable podcasts holds the folder of org.gnome.Fonts here.
    fonts.url = podcasts;
    fonts.name = QStringLiteral("Fonts");
    fonts.bundleID = QStringLiteral("org.gnome.Fonts");
    found.clear();
    for (const Leftover& l : LinuxRelated::find(fonts, sources, LinuxRelated::others(fonts, sources)))
        found << l.url.mid(h.root().size() + 1);
    found.sort();
    // The thumbnails folder extends the identifier, and no installed application has that longer
    // name, so it counts as belonging to Fonts. The Helper folder has an owner and stays out.
    EXPECT_EQ(found, (QStringList{QStringLiteral(".cache/org.gnome.Fonts.thumbnails"),
                                  QStringLiteral(".var/app/org.gnome.Fonts")}));
}

// The road of an AppImage's removal: listed, its related files found, moved to the Trash after it
// (one history entry), and every file back where it was after undo.
TEST(LinuxAppsEndToEnd, AppImageRemovalAndUndo)
{
    TestHome h;
    test::FakeTools tools;
    // The setting outlasts the model, so it is turned back on after the inner block.
    Motion::setEnabled(false);
    auto ticks = std::make_shared<test::ManualTicks>();
    {
        // Lives in a block of its own, so it is destroyed while the test home still exists.
        AppModel model{ticks};
        AppModel::setCurrent(&model);
        // Set before the first scan, so that the model lists what lies in the test home and takes
        // no package database into account.
        model.installed().setScanner([] { return LinuxAppScan::enumerate(scanOptions(), LinuxMetadata::instance()); });
        const QString image = fx::appImage(h, QStringLiteral("Applications/Obsidian-1.5.3.AppImage"), 300'000);
        const QString config = h.path(QStringLiteral(".config/obsidian"));
        h.file(QStringLiteral(".config/obsidian/obsidian.json"), QByteArray(2'000, 'j'));
        const QString cache = h.path(QStringLiteral(".cache/obsidian"));
        h.file(QStringLiteral(".cache/obsidian/blob"), QByteArray(50'000, 'c'));
        // Read before the removal, to compare the content after undo with it.
        const QByteArray imageBytes = [&] {
            QFile f(image);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // Runs the event loop until the coroutine ends, so the list is filled when the next line
        // reads it.
        QCoro::waitFor(model.installed().scan());
        ASSERT_EQ(model.installed().apps().size(), 1);
        const InstalledApp app = model.installed().apps().first();
        EXPECT_EQ(app.kind, AppKind::appImage);
        const QList<Leftover> files = LeftoverFinder::find(app);
        // Keeps what is ticked from the start, as for a user who changes nothing: the cache
        // folder, but not the settings.
        QList<Leftover> chosen;
        for (const Leftover& l : files)
            if (l.selected)
                chosen << l;
        ASSERT_EQ(files.size(), 2);
        ASSERT_EQ(chosen.size(), 1) << "the cache goes with it; the settings only when ticked";
        EXPECT_EQ(chosen[0].url, cache);

        // The request's callback writes to this by reference, so it has to outlive the run.
        QSet<QString> moved;
        // The third argument counts the files left behind: 2 found less 1 chosen is 1.
        model.setRequest(
            AppRemoval::request(app, chosen, files.size() - chosen.size(), [&](const QSet<QString>& m) { moved = m; }));
        CleanRun::Environment env;
        // Each pause ends at once, so the run does not wait in real time.
        env.wait = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
        auto run = std::make_shared<CleanRun>(*model.request(), &model, env);
        QCoro::waitFor(run->run());
        model.setRequest(std::nullopt);
        ASSERT_EQ(run->phase().kind, CleanRun::Phase::Kind::done) << run->phase().message.toStdString();
        EXPECT_EQ(moved, (QSet<QString>{image, cache}));
        EXPECT_FALSE(QFile::exists(image));
        EXPECT_FALSE(QFile::exists(cache));
        EXPECT_TRUE(QFile::exists(config));
        // The test has not asked for a new scan, so the removal itself has to take the application
        // off the list.
        EXPECT_TRUE(model.installed().apps().isEmpty());

        ASSERT_EQ(model.history().entries().size(), 1);
        const HistoryEntry entry = model.history().entries().first();
        EXPECT_EQ(entry.title, L("앱 삭제 · %1$@", QStringLiteral("Obsidian")));
        ASSERT_EQ(entry.files.size(), 2);
        // The application leads the entry, ahead of its cache folder.
        EXPECT_EQ(entry.files.first().original, image);

        QCoro::waitFor(model.undo(entry.id));
        QFile back(image);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), imageBytes);
        // The right bytes are not enough: without its executable bit the restored AppImage could
        // not be started.
        EXPECT_TRUE(QFileInfo(image).isExecutable());
        EXPECT_TRUE(QFile::exists(cache + QStringLiteral("/blob")));
        EXPECT_TRUE(QDir(LinuxTrash::homeTrash() + QStringLiteral("/files")).isEmpty());
        // The list was empty after the removal, so by the end of this call the restored
        // application has to be back in it.
        QCoro::waitFor(model.installed().scanIfNeeded());
        EXPECT_EQ(model.installed().apps().size(), 1);
        ticks->advance(48);
        // Finishes pending history saves while the test home is still there to take them.
        HistoryStore::flushSaves();
        // Cleared before the block ends, or the current model would be a pointer to a destroyed
        // object.
        AppModel::setCurrent(nullptr);
    }
    Motion::setEnabled(true);
}

// Deleting one application never takes another application of the list with it. A launcher's
// program stays where it is, so a second launcher of the same program (its own row in the list)
// still works and stays; an AppImage goes, so every launcher of it would be dead and goes with it.
TEST(LinuxRelated, AnotherListedLauncherStays)
{
    struct Case {
        const char* name;
        AppKind kind;
        bool secondGoes;
    };
    for (const Case& c : {Case{"launcher", AppKind::launcher, false}, Case{"AppImage", AppKind::appImage, true}}) {
        SCOPED_TRACE(c.name);
        TestHome h;
        const bool image = c.kind == AppKind::appImage;
        const QString program = image ? fx::appImage(h, QStringLiteral("Applications/Zettel-2.0.AppImage"))
                                      : fx::program(h, QStringLiteral("opt/zettel/zettel"));
        // Both entries start the same program and differ in name and arguments, so nothing but the
        // kind of the deleted application decides what happens to the second.
        const QStringList launchers{fx::desktopEntry(h, QStringLiteral(".local/share/applications/zettel.desktop"),
                                                     {{QStringLiteral("Name"), QStringLiteral("Zettel")},
                                                      {QStringLiteral("Exec"), program + QStringLiteral(" %U")}}),
                                    fx::desktopEntry(h, QStringLiteral(".local/share/applications/zettel-safe.desktop"),
                                                     {{QStringLiteral("Name"), QStringLiteral("Zettel Safe Mode")},
                                                      {QStringLiteral("Exec"), program + QStringLiteral(" --safe")}})};

        const QList<InstalledApp> apps = LinuxAppScan::enumerate(scanOptions(), LinuxMetadata::instance());
        // One AppImage is listed, so the kind is enough to pick it. In the launcher case both rows
        // have the same kind, and the path picks zettel.desktop.
        const auto it = std::find_if(apps.cbegin(), apps.cend(), [&](const InstalledApp& a) {
            return a.kind == c.kind && (image || a.url == launchers[0]);
        });
        ASSERT_NE(it, apps.cend());
        const InstalledApp app = *it;
        // Either desktop file may have become the AppImage's own entry, so the second launcher is
        // whichever one the row does not name.
        const QString second = app.entry == launchers[0] ? launchers[1] : launchers[0];
        // A precondition for both cases: had the second launcher been merged into the first row,
        // the last check would say nothing about another listed application.
        ASSERT_TRUE(std::any_of(apps.cbegin(), apps.cend(), [&](const InstalledApp& a) { return a.url == second; }))
            << "the second launcher is a row of its own";
        QStringList found;
        for (const Leftover& l : LeftoverFinder::find(app))
            found << l.url;
        EXPECT_EQ(found.contains(second), c.secondGoes);
    }
}

// Programs keep their folders under their maker's name (~/.config/<Organization>/<App>): a folder
// named for a maker that another installed application has is not one application's to take.
TEST(LinuxRelated, AMakersFolderSharedWithAnotherApplication)
{
    TestHome h;
    const QString image = fx::appImage(h, QStringLiteral("Applications/Acme-3.1.AppImage"));
    // The middle part of com.acme.Viewer is the maker, and it equals the AppImage's name apart
    // from case. That is what makes a folder called Acme ambiguous.
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("com.acme.Viewer"), QStringLiteral("Viewer"),
                QStringLiteral("1"));
    // These files are Viewer's, one level below the maker's folder, so taking the whole of
    // .cache/Acme would delete another application's data.
    h.file(QStringLiteral(".cache/Acme/Viewer/thumbs"), 8 * KB);
    h.file(QStringLiteral(".config/Acme/Viewer.conf"), 4 * KB);
    // Carries the maker's part of the identifier but is neither application's own, so it has to
    // stay as well.
    h.file(QStringLiteral(".local/share/com.acme.common/state"), 4 * KB);
    const AppSources sources = AppSources::current();
    InstalledApp app;
    app.kind = AppKind::appImage;
    app.url = image;
    app.name = QStringLiteral("Acme");
    app.bundleID = QStringLiteral("Acme");
    app.program = image;
    QStringList found;
    for (const Leftover& l : LinuxRelated::find(app, sources, LinuxRelated::others(app, sources)))
        found << l.url.mid(h.root().size() + 1);
    // Even the cache, which otherwise starts ticked, is not offered once the maker is shared.
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char(' ')).toStdString();
}
