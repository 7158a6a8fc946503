// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LinuxOrphans.h"
#include "core/Localization.h"
#include "features/leftovers/OrphanStore.h"

#include "LeftoversFixture.h"
#include "support/CloudFixtures.h"
#include "support/FakeProc.h"
#include "support/LinuxFixtures.h"
#include "support/TestHome.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

using namespace tidora;
using test::KiB;
using test::TestHome;
namespace fx = test::LinuxFixtures;

namespace {

// Every path of every orphan, relative to the home, "files" then "kept".
QStringList paths(const LinuxOrphans::Result& r, const TestHome& h)
{
    QStringList out;
    for (const Orphan& o : r.orphans) {
        for (const CleanTarget& t : o.files)
            out << QStringLiteral("files ") + t.url.mid(h.root().size() + 1);
        for (const CleanTarget& t : o.kept)
            out << QStringLiteral("kept ") + t.url.mid(h.root().size() + 1);
    }
    return out;
}

LinuxOrphans::Options options(std::optional<PackageDatabase> db = std::nullopt)
{
    LinuxOrphans::Options o;
    o.packages = [db] { return db; };
    return o;
}

} // namespace

// Each rule finds what a removed application left, and its near miss is left alone: an installed
// Flatpak's data, an installed snap's, a reverse-domain folder the desktop still knows or that
// nothing proves was an application's, a plain name, a launcher whose program is there.
TEST(LinuxOrphans, EachRuleAndItsNearMiss)
{
    TestHome h;
    // Flatpak: one removed, one installed in the user's installation, one in the system's.
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/data/proxy.mkv"), 64 * KiB);
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/cache/thumbs"), 8 * KiB);
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Podcasts"),
                QStringLiteral("Podcasts"), QStringLiteral("1"));
    h.file(QStringLiteral(".var/app/org.gnome.Podcasts/data/db"), 8 * KiB);
    fx::flatpak(h, QStringLiteral(".system/var/lib/flatpak"), QStringLiteral("org.videolan.VLC"), QStringLiteral("VLC"),
                QStringLiteral("3"));
    h.file(QStringLiteral(".var/app/org.videolan.VLC/config/vlcrc"), 4 * KiB);
    // Snap: removed and installed.
    h.file(QStringLiteral("snap/slack/12/.config/prefs"), 4 * KiB);
    fx::snap(h, QStringLiteral("spotify"), QStringLiteral("Spotify"), QStringLiteral("1"));
    h.file(QStringLiteral("snap/spotify/42/.config/prefs"), 4 * KiB);
    // Reverse-domain folders: two of an application whose launcher is left with its program gone,
    // one nothing proves, one of an installed entry, one of an installed entry's companion, one the
    // package database knows; a plain name and a two-part name.
    h.file(QStringLiteral(".config/com.gone.Editor/prefs"), 4 * KiB);
    h.file(QStringLiteral(".cache/com.gone.Editor/blob"), 16 * KiB);
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/com.gone.Editor.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Editor")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("opt/gone-editor/editor"))}});
    h.file(QStringLiteral(".cache/com.unproven.Thing/blob"), 16 * KiB);
    fx::desktopEntry(
        h, QStringLiteral(".system/usr/share/applications/org.example.Viewer.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Viewer")}, {QStringLiteral("Exec"), QStringLiteral("sh")}});
    h.file(QStringLiteral(".local/share/org.example.Viewer/state"), 4 * KiB);
    fx::desktopEntry(
        h, QStringLiteral(".system/etc/xdg/autostart/org.example.Daemon.Helper.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Helper")}, {QStringLiteral("Exec"), QStringLiteral("sh")}});
    h.file(QStringLiteral(".cache/org.example.Daemon/x"), 4 * KiB);
    h.file(QStringLiteral(".local/share/org.gnome.Maps/tiles"), 4 * KiB);
    h.file(QStringLiteral(".config/scratchpad/notes"), 4 * KiB);
    h.file(QStringLiteral(".config/com.twoparts/x"), 4 * KiB);
    // Launchers: one whose AppImage is gone, one whose program is there, an autostart one gone.
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/bluetail-notes.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("BlueTail Notes")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("Applications/BlueTail-Notes-2.0.AppImage"))}});
    const QString tool = fx::program(h, QStringLiteral("opt/tool/run"));
    fx::desktopEntry(
        h, QStringLiteral(".local/share/applications/tool.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Tool")}, {QStringLiteral("Exec"), tool + QStringLiteral(" %f")}});
    fx::desktopEntry(
        h, QStringLiteral(".config/autostart/syncer.desktop"),
        {{QStringLiteral("Name"), QStringLiteral("Syncer")},
         {QStringLiteral("Exec"), h.path(QStringLiteral("opt/syncer/syncer")) + QStringLiteral(" --tray")}});
    const auto db =
        PackageDatabase::parse(fx::package(QStringLiteral("gnome-maps"), QStringLiteral("43"), 10,
                                           {QStringLiteral("/usr/share/metainfo/org.gnome.Maps.metainfo.xml")}));

    const LinuxOrphans::Result r = LinuxOrphans::collect({}, options(db));
    EXPECT_TRUE(r.answered);
    QStringList found = paths(r, h);
    found.sort();
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("files .cache/com.gone.Editor"),
                           QStringLiteral("files .config/autostart/syncer.desktop"),
                           QStringLiteral("files .local/share/applications/bluetail-notes.desktop"),
                           QStringLiteral("files .local/share/applications/com.gone.Editor.desktop"),
                           QStringLiteral("kept .config/com.gone.Editor"),
                           QStringLiteral("kept .var/app/org.kde.kdenlive"), QStringLiteral("kept snap/slack")}));
    for (const Orphan& o : r.orphans) {
        if (o.bundleID == QLatin1String("bluetail-notes")) {
            EXPECT_EQ(o.name, QStringLiteral("BlueTail Notes"));
        }
        if (o.bundleID == QLatin1String("org.kde.kdenlive")) {
            EXPECT_FALSE(o.selected) << "data alone is never chosen for the user";
            EXPECT_EQ(o.kinds(), L("데이터 보관함"));
        }
    }

    // An installed application's id keeps its folders out, whatever its kind.
    const LinuxOrphans::Result installed =
        LinuxOrphans::collect({QStringLiteral("com.gone.editor"), QStringLiteral("org.kde.kdenlive")}, options(db));
    for (const Orphan& o : installed.orphans)
        EXPECT_NE(o.bundleID, QStringLiteral("com.gone.editor"));
    EXPECT_EQ(installed.orphans.size(), r.orphans.size() - 2);
}

// An application removed while it runs is not gone yet: its sandbox or program still has processes,
// and its files are in use. Each kind is a leftover once nothing of it runs.
TEST(LinuxOrphans, WhatStillRunsIsNoLeftover)
{
    const struct {
        const char* key;
        std::function<void(TestHome&)> build;
        std::function<test::FakeProcess(TestHome&)> process;
    } cases[] = {
        {"org.kde.kdenlive",
         [](TestHome& h) { h.file(QStringLiteral(".var/app/org.kde.kdenlive/cache/thumbs"), 8 * KiB); },
         [](TestHome&) {
             return test::FakeProcess{401, "/app/bin/kdenlive", {"kdenlive"}, {}, {}, "org.kde.kdenlive", {}};
         }},
        {"slack", [](TestHome& h) { h.file(QStringLiteral("snap/slack/12/.config/prefs"), 4 * KiB); },
         [](TestHome&) {
             return test::FakeProcess{
                 402,
                 "/var/lib/snapd/snap/slack/12/usr/lib/slack/slack",
                 {"slack"},
                 {},
                 {},
                 {},
                 "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.slack.slack-3.scope"};
         }},
        {"com.gone.editor",
         [](TestHome& h) {
             h.file(QStringLiteral(".cache/com.gone.Editor/blob"), 16 * KiB);
             fx::desktopEntry(h, QStringLiteral(".local/share/applications/com.gone.Editor.desktop"),
                              {{QStringLiteral("Name"), QStringLiteral("Editor")},
                               {QStringLiteral("Exec"), h.path(QStringLiteral("opt/gone-editor/editor"))}});
         },
         [](TestHome& h) {
             // Its program was deleted under it.
             const QString program = h.path(QStringLiteral("opt/gone-editor/editor"));
             return test::FakeProcess{403, program + QStringLiteral(" (deleted)"), {program}, {}, {}, {}, {}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TestHome h;
        c.build(h);
        const RunningApps running = RunningApps::snapshot(test::fakeProcess(h, c.process(h)));
        const auto keys = [&](const RunningApps& now) {
            LinuxOrphans::Options o = options();
            o.running = [now] { return now; };
            QStringList out;
            for (const Orphan& orphan : LinuxOrphans::collect({}, o).orphans)
                out << orphan.bundleID;
            return out;
        };
        EXPECT_EQ(keys(RunningApps()), QStringList{QString::fromLatin1(c.key)});
        EXPECT_EQ(keys(running), QStringList{});
    }
}

// A removed application is named as it named itself, not by its id's parts: what a desktop entry or
// AppStream data of that id still says (in the interface language), else the id's last part.
TEST(LinuxOrphans, LeftoversCarryTheApplicationsOwnNames)
{
    TestHome h;
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/cache/thumbs"), 8 * KiB);
    h.file(QStringLiteral(".var/app/org.gimp.GIMP/config/gimprc"), 4 * KiB);
    h.file(QStringLiteral("snap/slack/12/.config/prefs"), 4 * KiB);
    // The application's description is still in the system's AppStream data.
    h.file(QStringLiteral(".var/app/org.gnome.Podcasts/data/db"), 8 * KiB);
    h.file(QStringLiteral(".system/usr/share/metainfo/org.gnome.Podcasts.metainfo.xml"),
           QByteArray("<component><id>org.gnome.Podcasts</id><developer><name>GNOME</name></developer>"
                      "<name>Podcasts</name><name xml:lang=\"de\">Podcasts DE</name></component>"));
    // A launcher's name in the interface language.
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/bluetail-notes.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("BlueTail Notes")},
                      {QStringLiteral("Name[de]"), QStringLiteral("BlueTail Notizen")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("Applications/BlueTail-Notes-2.0.AppImage"))}});

    for (const char* language : {"", "de_DE"}) {
        SCOPED_TRACE(language);
        const bool de = *language;
        LinuxOrphans::Options o = options();
        o.language = QString::fromLatin1(language);
        QMap<QString, QString> names;
        for (const Orphan& orphan : LinuxOrphans::collect({}, o).orphans)
            names.insert(orphan.bundleID, orphan.name);
        EXPECT_EQ(names, (QMap<QString, QString>{
                             {QStringLiteral("bluetail-notes"),
                              de ? QStringLiteral("BlueTail Notizen") : QStringLiteral("BlueTail Notes")},
                             {QStringLiteral("org.gimp.gimp"), QStringLiteral("GIMP")},
                             {QStringLiteral("org.gnome.podcasts"),
                              de ? QStringLiteral("Podcasts DE") : QStringLiteral("Podcasts")},
                             {QStringLiteral("org.kde.kdenlive"), QStringLiteral("Kdenlive")},
                             {QStringLiteral("slack"), QStringLiteral("Slack")},
                         }));
    }
}

// A launcher whose program is found nowhere is dead only when the search was whole (the login
// shell's PATH was had); else it stays unjudged and the collection says it could not check. A line
// too complex to read is never called dead, and needs no answer either.
TEST(LinuxOrphans, NothingToAskIsNotNothingLeft)
{
    TestHome h;
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/gone.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Gone")},
                      {QStringLiteral("Exec"), QStringLiteral("gone-program-found-nowhere --x")}});
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/inline.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Inline")},
                      {QStringLiteral("Exec"), QStringLiteral("sh -c \"cd ~/x && ./run\"")}});
    h.file(QStringLiteral(".config/gone/state"), 4 * KiB);
    LinuxOrphans::Options o = options();
    o.sources.searchComplete = false;
    LinuxOrphans::Result r = LinuxOrphans::collect({}, o);
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.orphans.isEmpty());

    o.sources.searchComplete = true;
    r = LinuxOrphans::collect({}, o);
    EXPECT_TRUE(r.answered);
    ASSERT_EQ(r.orphans.size(), 1);
    EXPECT_EQ(r.orphans[0].bundleID, QStringLiteral("gone"));
    EXPECT_EQ(r.orphans[0].files.size() + r.orphans[0].kept.size(), 2) << "its launcher and its config folder";
}

// The Library's collection says so too when the system's tools are missing (the sample home without
// its stand-ins), instead of reporting nothing left.
TEST(LinuxOrphans, LibraryWithoutToolsCannotCheck)
{
    TestHome h;
    h.file(QStringLiteral("Library/Caches/com.foo.bar/data"), 4 * KiB);
    h.file(QStringLiteral("Library/Saved Application State/com.foo.bar.savedState/data"), 4 * KiB);
    bool answered = true;
    EXPECT_TRUE(OrphanStore::collect({}, test::placesOf(h, std::nullopt), &answered).isEmpty());
    EXPECT_FALSE(answered);
    // No candidate at all is a real answer.
    TestHome empty;
    EXPECT_TRUE(OrphanStore::collect({}, test::placesOf(empty, std::nullopt), &answered).isEmpty());
    EXPECT_TRUE(answered);
}

// A removed application's files kept in step with a cloud are no leftovers to offer: ~/.config may be
// a link into a synced folder (dotfiles shared between machines). What proves the removal outside it
// is still offered.
TEST(LinuxOrphans, NothingInASyncedFolderIsOffered)
{
    const struct {
        const char* what;
        QString folder;
        bool configured;
        QStringList offered;
    } cases[] = {
        {"a plain folder",
         QStringLiteral("Disk/dotfiles"),
         false,
         {QStringLiteral("files .local/share/applications/gone-notes.desktop"),
          QStringLiteral("kept .config/gone-notes")}},
        {"Dropbox (Personal)",
         QStringLiteral("Dropbox (Personal)/dotfiles"),
         false,
         {QStringLiteral("files .local/share/applications/gone-notes.desktop")}},
        {"a folder Synology Drive syncs",
         QStringLiteral("Sync/dotfiles"),
         true,
         {QStringLiteral("files .local/share/applications/gone-notes.desktop")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestHome h;
        if (c.configured)
            test::CloudFixtures::configure(h, test::CloudFixtures::Client::synology, h.dir(QStringLiteral("Sync")));
        fx::desktopEntry(h, QStringLiteral(".local/share/applications/gone-notes.desktop"),
                         {{QStringLiteral("Name"), QStringLiteral("Gone Notes")},
                          {QStringLiteral("Exec"), h.path(QStringLiteral("opt/gone-notes/notes"))}});
        h.file(c.folder + QStringLiteral("/config/gone-notes/notes.db"), 8 * KiB);
        ASSERT_TRUE(QDir(h.path(QStringLiteral(".config"))).removeRecursively());
        h.symlink(QStringLiteral(".config"), h.path(c.folder + QStringLiteral("/config")));
        EXPECT_EQ(paths(LinuxOrphans::collect({}, options()), h), c.offered);
    }
}

// A leftover in a Linux place is named for what that place holds, not for the Mac folder it mirrors:
// settings, application data and state rather than Preferences, support files and window state.
TEST(LinuxOrphans, EachPlaceIsNamedForWhatItHolds)
{
    TestHome h;
    const struct {
        const char* path;
        const char* label;
    } places[] = {
        {".config/gone-notes", "설정"},
        {".local/share/gone-notes", "앱 데이터"},
        {".local/state/gone-notes", "앱 상태"},
        {".cache/gone-notes", "캐시"},
        {".config/autostart/gone-notes.desktop", "자동 실행 설정"},
        {".var/app/org.gone.Notes", "데이터 보관함"},
        {".local/share/applications/gone-notes.desktop", "기타"},
    };
    for (const auto& p : places)
        EXPECT_EQ(Orphan::label(h.path(QString::fromUtf8(p.path))), L(p.label)) << p.path;
}
