// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonScan.h"

#include "core/Localization.h"
#include "features/apps/AppIndex.h"
#include "features/leftovers/OrphanStore.h"

#include "AddonFixture.h"
#include "support/FaultyDirReader.h"
#include "support/TestHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;
using test::addonPlaces;

namespace {

// Checks how AddonScan finds files left behind by plug-in makers that are no longer installed.
// managerInstalled decides whether a maker is still present from applications, registered
// extensions and installed plug-in names; traces finds entries by token, and classify gives each
// path a risk and a note. The last test runs leftovers() over a fixture home, where these
// decisions meet, and checks the groups, their order and what is ticked beforehand. The
// application records made here are plain values, with nothing created at their /Applications
// paths.
InstalledApp addonHost(const char* name, const char* id)
{
    InstalledApp a;
    a.url = QStringLiteral("/Applications/") + QString::fromUtf8(name) + QStringLiteral(".app");
    a.name = QString::fromUtf8(name);
    a.bundleID = QString::fromUtf8(id);
    return a;
}

// Looks the maker up by exact name in the scan's own table, so the tests use its real tokens and
// rules. A name not in the table records a failure and gives an empty Manager, so the remaining
// rows still run.
AddonScan::Manager manager(const QString& name)
{
    for (const AddonScan::Manager& m : AddonScan::managers())
        if (m.name == name)
            return m;
    ADD_FAILURE() << "no manager " << qPrintable(name);
    return {};
}

QStringList managerNames(const QList<ManagerLeftovers>& groups)
{
    QStringList out;
    for (const ManagerLeftovers& g : groups)
        out << g.manager;
    return out;
}

// Writes a launch agent whose first ProgramArguments entry is the program; whether that path
// exists is what separates a dead agent from a live one. Returns the path of the plist, not of the
// program.
QString launchAgent(test::TestHome& h, const QString& rel, const QString& program)
{
    return h.plist(rel, QVariantMap{{QStringLiteral("Label"), QStringLiteral("x")},
                                    {QStringLiteral("ProgramArguments"), QStringList{program, QStringLiteral("-d")}}});
}

} // namespace

TEST(AddonLeftovers, WhetherAMakerIsStillInstalled)
{
    test::TestHome h;
    const QString existing = h.file(QStringLiteral("ext/BorisFX.appex"));
    struct Case {
        const char* name;
        QString manager;
        QList<InstalledApp> apps;
        QList<AddonScan::PluginKitEntry> plugins;
        QStringList pluginNames;
        bool installed;
    };
    // Each row gives one kind of evidence so that no other can explain the result. "Lock & Load"
    // has no token in its name, so only its identifier can prove CoreMelt, while com.maxon.u
    // leaves the name alone to prove Red Giant. The plug-in names are in lower case, the form
    // pluginNamesInstalled returns.
    const QList<Case> cases{
        {"FxFactory by its application's identifier",
         QStringLiteral("FxFactory"),
         {addonHost("Manager", "com.noiseindustries.FxFactory")},
         {},
         {},
         true},
        {"FxFactory's plug-ins alone do not count",
         QStringLiteral("FxFactory"),
         {},
         {},
         {"fxfactory pro.fxplug"},
         false},
        {"an application named after the maker",
         QStringLiteral("Red Giant"),
         {addonHost("Red Giant Universe", "com.maxon.u")},
         {},
         {},
         true},
        {"an application whose identifier holds the token",
         QStringLiteral("CoreMelt"),
         {addonHost("Lock & Load", "com.coremelt.lockload")},
         {},
         {},
         true},
        {"a registration whose file is gone proves nothing, the next one does",
         QStringLiteral("Boris FX"),
         {},
         {{QStringLiteral("com.borisfx.gone"), h.path(QStringLiteral("ext/gone.appex")), {}, {}},
          {QStringLiteral("com.borisfx.sapphire"), existing, {}, {}}},
         {},
         true},
        {"a registration whose file is gone alone",
         QStringLiteral("Boris FX"),
         {},
         {{QStringLiteral("com.borisfx.gone"), h.path(QStringLiteral("ext/gone.appex")), {}, {}}},
         {},
         false},
        {"a template category of the maker", QStringLiteral("MotionVFX"), {}, {}, {"motionvfx mtitle.localized"}, true},
        {"nothing at all",
         QStringLiteral("Neat Video"),
         {addonHost("Other", "com.other.app")},
         {},
         {"something"},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddonScan::managerInstalled(manager(c.manager), AppIndex(c.apps), c.plugins, c.pluginNames),
                  c.installed)
            << c.name;
}

TEST(AddonLeftovers, InstalledNamesComeFromPluginAndTemplateFolders)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    h.file(QStringLiteral("sys/Library/Plug-Ins/FxPlug/FxFactory Pro.fxplug"));
    h.file(QStringLiteral("Library/Audio/Plug-Ins/VST3/Neat.vst3"));
    h.file(QStringLiteral("sys/Library/Application Support/Adobe/Common/Plug-ins/7.0/MediaCore/BorisFX.plugin"));
    // Both "common" and "redgiant.plugin" are expected from this path, so the entries of an Adobe
    // application's Plug-ins folder are read along with those one level further down.
    h.file(QStringLiteral("sys/Applications/Adobe Premiere Pro 2025/Plug-ins/Common/RedGiant.plugin"));
    h.file(QStringLiteral("Movies/Motion Templates.localized/Titles.localized/MotionVFX mTitle/T/T.moti"));
    // The names come back in lower case with their extensions kept. The containers 7.0, MediaCore
    // and Titles.localized are not in the list, and neither is the template folder T below its
    // category.
    QStringList names = AddonScan::pluginNamesInstalled(places);
    names.sort();
    EXPECT_EQ(names, (QStringList{"borisfx.plugin", "common", "fxfactory pro.fxplug", "motionvfx mtitle", "neat.vst3",
                                  "redgiant.plugin"}));
}

TEST(AddonLeftovers, TracesAreDirectOutermostEntries)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    const QString outer = h.dir(QStringLiteral("sys/Library/Application Support/BorisFX"));
    // This folder matches a token too, but it lies inside another match. Offering both would count
    // its size twice and list a path that goes away with its parent.
    h.dir(QStringLiteral("sys/Library/Application Support/BorisFX/Boris FX Inner"));
    const QString prefs = h.file(QStringLiteral("Library/Preferences/com.borisfx.Sapphire.plist"));
    const QString cache = h.dir(QStringLiteral("Library/Caches/Boris FX"));
    const QString media = h.dir(
        QStringLiteral("Library/Application Support/Adobe/Common/Plug-ins/7.0/MediaCore/BorisFX Sapphire.plugin"));
    h.dir(QStringLiteral("Library/Caches/Other/borisfx")); // two levels down: not looked at
    // Tokens match in any case and anywhere in the entry's name. Both spellings are needed: "boris
    // fx" is the one that finds the cache folder, "borisfx" the other three.
    const QStringList found = AddonScan::traces({QStringLiteral("borisfx"), QStringLiteral("boris fx")}, places);
    // The order follows the searched roots, not the order of creation: the user's preferences and
    // caches, then the system's Application Support, then MediaCore.
    EXPECT_EQ(found, (QStringList{prefs, cache, outer, media}));
}

TEST(AddonLeftovers, Grades)
{
    test::TestHome h;
    const QString dead = launchAgent(h, QStringLiteral("Library/LaunchAgents/com.coremelt.helper.plist"),
                                     h.path(QStringLiteral("gone/helper")));
    const QString live = launchAgent(h, QStringLiteral("Library/LaunchAgents/com.coremelt.live.plist"),
                                     h.file(QStringLiteral("bin/helper")));
    // A plist that cannot be parsed and a program given by a relative path prove nothing about the
    // program being gone. Both are therefore graded like a live agent, as something to check, and
    // not as safe.
    const QString broken = h.file(QStringLiteral("Library/LaunchAgents/com.coremelt.broken.plist"), QByteArray("nope"));
    const QString relative = launchAgent(h, QStringLiteral("Library/LaunchDaemons/rel.plist"), QStringLiteral("bin/x"));
    struct Case {
        QString path;
        Risk risk;
        QString note;
    };
    // Apart from the four launch agent rows, the grade is read from the path text, and none of
    // those paths is created here. Order matters for MediaCore: its path also lies under
    // Application Support, yet it must get the note about Premiere and not the general one about
    // effects and licences.
    const QList<Case> cases{
        {QStringLiteral("/Users/a/Library/Caches/RedGiant"), Risk::safe, L("다시 생기는 임시 파일이에요.")},
        {QStringLiteral("/Users/a/Library/Logs/RedGiant"), Risk::safe, L("다시 생기는 임시 파일이에요.")},
        {dead, Risk::safe, L("실행할 프로그램이 이미 없는 자동 실행 설정이에요.")},
        {live, Risk::check, L("아직 실행 파일이 남아 있는 자동 실행 설정이에요.")},
        {broken, Risk::check, L("아직 실행 파일이 남아 있는 자동 실행 설정이에요.")},
        {relative, Risk::check, L("아직 실행 파일이 남아 있는 자동 실행 설정이에요.")},
        {QStringLiteral("/Library/Application Support/Adobe/Common/Plug-ins/7.0/MediaCore/Neat"), Risk::check,
         L("지우면 Premiere Pro·After Effects에서도 이 플러그인을 쓸 수 없어요.")},
        {QStringLiteral("/Users/a/Library/Preferences/com.redgiant.plist"), Risk::check,
         L("설정과 라이선스 정보가 들어 있을 수 있어요.")},
        {QStringLiteral("/Library/PrivilegedHelperTools/com.redgiant.helper"), Risk::check,
         L("관리자 권한으로 돌던 도우미 프로그램이에요.")},
        {QStringLiteral("/Users/a/Library/Application Support/Red Giant"), Risk::check,
         L("설치한 이펙트·라이선스가 들어 있을 수 있어요.")},
    };
    for (const Case& c : cases) {
        const auto [risk, note] = AddonScan::classify(c.path);
        EXPECT_EQ(risk, c.risk) << qPrintable(c.path);
        EXPECT_EQ(note, c.note) << qPrintable(c.path);
    }
    // The store must judge the same two files as classify does, otherwise an agent could be graded
    // dead in one place and live in another.
    EXPECT_FALSE(OrphanStore::launchAgentIsLive(dead));
    EXPECT_TRUE(OrphanStore::launchAgentIsLive(live));
}

TEST(AddonLeftovers, GroupsOfRemovedMakers)
{
    test::TestHome h;
    const auto places = addonPlaces(h);
    // FxFactory: removed (its MediaCore plug-in does not prove it, its row needs the application).
    const QString media = h.file(
        QStringLiteral("Library/Application Support/Adobe/Common/Plug-ins/7.0/MediaCore/FxFactory Bridge.plugin"),
        8192);
    // Red Giant: removed, a cache and a log (safe, pre-selected) and preferences (check).
    const QString cache = h.file(QStringLiteral("Library/Caches/com.redgiant.universe/data"), 1024);
    // At 1 MiB this is far larger than the 1 KiB cache and log, yet it must come after them: risk
    // decides the order before size does.
    const QString prefs = h.file(QStringLiteral("Library/Preferences/com.redgiant.universe.plist"), 1 << 20);
    const QString logs = h.file(QStringLiteral("Library/Logs/Red Giant.log"), 1024);
    // CoreMelt: removed, but its launch agent still starts a program: no group.
    h.file(QStringLiteral("Library/Caches/com.coremelt.cache"));
    // One live agent withholds the whole CoreMelt group, including the cache entry that would
    // otherwise be offered.
    launchAgent(h, QStringLiteral("Library/LaunchAgents/com.coremelt.agent.plist"), h.file(QStringLiteral("bin/cm")));
    // Neat Video: removed, only a launch agent whose program is gone.
    const QString neatAgent = launchAgent(h, QStringLiteral("Library/LaunchAgents/com.neatvideo.agent.plist"),
                                          h.path(QStringLiteral("gone/neat")));
    // MotionVFX: still installed through a template category.
    h.file(QStringLiteral("Movies/Motion Templates.localized/Titles.localized/MotionVFX mTitle/T/T.moti"));
    // This cache matches MotionVFX by name, so only the template category above keeps a group from
    // appearing.
    h.file(QStringLiteral("Library/Caches/com.motionvfx.mtitle"));

    const QList<ManagerLeftovers> groups = AddonScan::leftovers(AppIndex(), {}, places);
    // The check on the names also guards the indexes below: groups[0] to groups[2] are read only
    // if exactly these three came back in this order.
    ASSERT_EQ(managerNames(groups), (QStringList{"FxFactory", "Red Giant", "Neat Video"}));
    ASSERT_EQ(groups[0].files.size(), 1);
    EXPECT_EQ(groups[0].files[0].url, media);
    EXPECT_FALSE(groups[0].files[0].selected) << "an Adobe plug-in is never pre-selected";
    EXPECT_EQ(groups[0].files[0].note, L("지우면 Premiere Pro·After Effects에서도 이 플러그인을 쓸 수 없어요."));
    const QList<AddonLeftover>& red = groups[1].files;
    ASSERT_EQ(red.size(), 3);
    // Safe first (equal sizes in root order: Caches before Logs), then check by size.
    EXPECT_EQ(red[0].url, QFileInfo(cache).path());
    // The log is a plain file and is offered as itself, whereas the cache is offered as the folder
    // directly under Caches and not as the data file inside it.
    EXPECT_EQ(red[1].url, logs);
    EXPECT_EQ(red[2].url, prefs);
    EXPECT_TRUE(red[0].selected);
    EXPECT_TRUE(red[1].selected);
    EXPECT_FALSE(red[2].selected);
    EXPECT_EQ(red[2].size, test::duBytes(prefs));
    EXPECT_EQ(red[2].note, L("설정과 라이선스 정보가 들어 있을 수 있어요."));
    ASSERT_EQ(groups[2].files.size(), 1);
    EXPECT_EQ(groups[2].files[0].url, neatAgent);
    // A dead launch agent is graded safe, so it starts ticked, unlike the live one that held back
    // CoreMelt.
    EXPECT_TRUE(groups[2].files[0].selected);

    // With the registry unknown the same leftovers are offered, none of them ticked.
    AddonScan::Registry unknown;
    // The first call passed a default Registry and got ticked files, so a default one counts as
    // known. Clearing the flag must untick even the Red Giant cache and log: without the registry,
    // an installed extension could go unnoticed.
    unknown.known = false;
    for (const ManagerLeftovers& g : AddonScan::leftovers(AppIndex(), unknown, places))
        for (const AddonLeftover& f : g.files)
            EXPECT_FALSE(f.selected) << qPrintable(f.url);

    // An installed Red Giant application removes its group.
    const QList<ManagerLeftovers> after =
        AddonScan::leftovers(AppIndex({addonHost("Red Giant Universe", "com.maxon.universe")}), {}, places);
    // The identifier com.maxon.universe holds no Red Giant token, so the application's name alone
    // removes the group. Its files are still on disk, and the other two groups are unaffected.
    EXPECT_EQ(managerNames(after), (QStringList{"FxFactory", "Neat Video"}));
}
