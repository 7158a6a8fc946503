// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"
#include "features/apps/AppRemoval.h"
#include "features/caches/CacheCleaning.h"
#include "features/caches/CacheScan.h"
#include "features/caches/CacheStore.h"
#include "features/overview/SafeClean.h"
#include "features/review/ReviewCleaning.h"

#include "features/clean/CleanRunHarness.h"
#include "support/FakeProc.h"

#include <QCoroTask>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kRunningCacheBytes = 1'200'000;

InstalledApp runningKindApp(const QString& name, const QString& id, AppKind kind, const QString& url,
                            const QString& program = {}, const QStringList& exec = {})
{
    InstalledApp a;
    a.url = url;
    a.name = name;
    a.bundleID = id;
    a.kind = kind;
    a.program = program;
    a.launch = exec.isEmpty() ? LaunchCommand{} : LaunchCommand::of(exec);
    return a;
}

// Caches of installed applications of every Linux kind, a browser's and a tool's beside them, and the
// processes each application runs as; `mytool` is a launcher of `python3 ~/bin/mytool.py`, `notes` one
// of `python3 -m notes`, which nothing tells from other Python processes.
struct RunningKinds {
    explicit RunningKinds(test::TestHome& home) : h(home)
    {
        for (const char* f :
             {".cache/spotify/Data/a", ".cache/mytool/b", ".var/app/org.gimp.GIMP/cache/gimp/c",
              "snap/discord/common/.cache/discord/d", ".config/obsidian/GPUCache/e",
              ".cache/mozilla/firefox/p/cache2/f", ".cache/pip/http-v2/g", ".config/Code/Cache/h", ".cache/notes/i"})
            h.file(QString::fromUtf8(f), kRunningCacheBytes);
        const QString script = h.path(QStringLiteral("bin/mytool.py"));
        apps = {
            runningKindApp(QStringLiteral("Spotify"), QStringLiteral("spotify"), AppKind::package,
                           QStringLiteral("/usr/share/applications/spotify.desktop"),
                           QStringLiteral("/usr/share/spotify/spotify"),
                           {QStringLiteral("/usr/share/spotify/spotify")}),
            runningKindApp(QStringLiteral("mytool"), QStringLiteral("mytool"), AppKind::launcher,
                           h.path(QStringLiteral(".local/share/applications/mytool.desktop")), script,
                           {QStringLiteral("python3"), script}),
            runningKindApp(QStringLiteral("GIMP"), QStringLiteral("org.gimp.GIMP"), AppKind::flatpakSystem,
                           QStringLiteral("/var/lib/flatpak/app/org.gimp.GIMP"), {},
                           {QStringLiteral("flatpak"), QStringLiteral("run"), QStringLiteral("org.gimp.GIMP")}),
            runningKindApp(QStringLiteral("Discord"), QStringLiteral("discord"), AppKind::snap,
                           QStringLiteral("/snap/discord")),
            runningKindApp(QStringLiteral("Obsidian"), QStringLiteral("obsidian"), AppKind::appImage,
                           h.path(QStringLiteral("Applications/Obsidian-1.5.3.AppImage"))),
            // Its program is a script that starts the real one, of the same name, elsewhere.
            runningKindApp(QStringLiteral("Code"), QStringLiteral("code"), AppKind::package,
                           QStringLiteral("/usr/share/applications/code.desktop"), QStringLiteral("/opt/code/bin/code"),
                           {QStringLiteral("/opt/code/bin/code")}),
            runningKindApp(QStringLiteral("notes"), QStringLiteral("notes"), AppKind::launcher,
                           h.path(QStringLiteral(".local/share/applications/notes.desktop")), {},
                           {QStringLiteral("python3"), QStringLiteral("-m"), QStringLiteral("notes")}),
        };
    }

    QList<CacheItem> scan() const { return CacheScan::collect(h.root(), apps); }

    // Every kind running; the tool's script started by a relative path from the home.
    QString everyKindRuns()
    {
        const QString python = QStringLiteral("/usr/bin/python3.11");
        const QString image = h.path(QStringLiteral("Applications/Obsidian-1.5.3.AppImage"));
        QString proc;
        // clang-format off
        for (const test::FakeProcess& p : std::initializer_list<test::FakeProcess>{
                 {401, "/usr/share/spotify/spotify", {"/usr/share/spotify/spotify"}, {}, {}, {}, {}},
                 {402, python, {"python3", "bin/mytool.py"}, h.root(), {}, {}, {}},
                 {403, "/app/bin/gimp-2.10", {"/app/bin/gimp-2.10"}, {}, {}, "org.gimp.GIMP", {}},
                 {404, "/snap/discord/150/usr/share/discord/Discord", {"/snap/discord/150/usr/share/discord/Discord"},
                  {}, {}, {}, "0::/user.slice/app.slice/snap.discord.discord-1.scope"},
                 {405, "/tmp/.mount_ObsidiXyz/obsidian", {"/tmp/.mount_ObsidiXyz/obsidian"},
                  {}, {"APPIMAGE=" + image}, {}, {}},
                 {406, "/usr/lib/firefox-esr/firefox-esr", {"/usr/lib/firefox-esr/firefox-esr"}, {}, {}, {}, {}},
                 {407, "/opt/code/code", {"/opt/code/code", "--unity-launch"}, {}, {}, {}, {}},
             })
            proc = test::fakeProcess(h, p);
        // clang-format on
        return proc;
    }

    // Only python3 runs: another script, and the interpreter alone.
    QString onlyPythonRuns()
    {
        QString proc;
        for (const test::FakeProcess& p : std::initializer_list<test::FakeProcess>{
                 {501, "/usr/bin/python3.11", {"python3", h.path(QStringLiteral("other.py"))}, {}, {}, {}, {}},
                 {502, "/usr/bin/python3.11", {"/usr/bin/python3"}, {}, {}, {}, {}},
             })
            proc = test::fakeProcess(h, p);
        return proc;
    }

    test::TestHome& h;
    QList<InstalledApp> apps;
};

QHash<QString, CacheItem> runningItemsByPath(const test::TestHome& h, const QList<CacheItem>& items)
{
    QHash<QString, CacheItem> map;
    for (const CacheItem& item : items)
        map.insert(item.url.mid(h.root().size() + 1), item);
    return map;
}

const char* const kRunningKindCaches[] = {".cache/spotify",
                                          ".cache/mytool",
                                          ".var/app/org.gimp.GIMP/cache",
                                          "snap/discord/common/.cache",
                                          ".config/obsidian/GPUCache",
                                          ".cache/mozilla",
                                          ".config/Code/Cache"};

} // namespace

// A cache whose application runs when the scan ends is marked running and not chosen, whatever kind
// of Linux application it is; the others are chosen.
TEST(CacheRunningApps, RunningApplicationsOfEveryKindKeepTheirCachesUnchosen)
{
    test::TestHome h;
    RunningKinds kinds(h);
    const RunningApps running = RunningApps::snapshot(kinds.everyKindRuns());
    CacheStore store;
    store.setScanner([&kinds](const QList<InstalledApp>&) { return kinds.scan(); });
    store.setRunningProbe([running] { return running; });
    QCoro::waitFor(store.scan({}));
    const auto items = runningItemsByPath(h, store.items());

    for (const char* path : kRunningKindCaches) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(items.contains(QString::fromUtf8(path)));
        EXPECT_EQ(items[QString::fromUtf8(path)].risk, Risk::safe);
        EXPECT_TRUE(items[QString::fromUtf8(path)].running);
        EXPECT_FALSE(items[QString::fromUtf8(path)].selected);
    }
    EXPECT_FALSE(items[QStringLiteral(".cache/pip")].running);
    EXPECT_TRUE(items[QStringLiteral(".cache/pip")].selected);
}

// Applications started after the scan, a browser among them: at the moment of the clean their caches
// stay, each with the sentence that names it, and the rest moves; alike whether the clean comes from
// the caches pane, the review or the overview's one-step clean.
TEST(CacheRunningApps, ApplicationsStartedAfterTheScanKeepTheirCachesAtCleanTime)
{
    using Build = CleanRequest (*)(const QList<CacheItem>&);
    const struct {
        const char* from;
        Build build;
    } ways[] = {
        {"caches pane", [](const QList<CacheItem>& chosen) { return CacheCleaning::request(chosen, {}); }},
        {"review",
         [](const QList<CacheItem>& chosen) {
             CleanRequest r;
             for (const CacheItem& c : chosen)
                 r.targets << CleanTarget{c.url, c.size, std::nullopt, std::nullopt, std::nullopt};
             r.skipWhileRunning = ReviewCleaning::skipWhileRunning(r.targets, chosen);
             return r;
         }},
        {"overview",
         [](const QList<CacheItem>& chosen) {
             SafeClean::Choice choice;
             choice.caches = chosen;
             return SafeClean::request(choice, {});
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.from);
        test::RunHarness run;
        RunningKinds kinds(run.home);
        CacheStore store;
        store.setScanner([&kinds](const QList<InstalledApp>&) { return kinds.scan(); });
        store.setRunningProbe([] { return RunningApps(); });
        QCoro::waitFor(store.scan({}));
        const QList<CacheItem> chosen = CacheCleaning::chosen(store.items());
        // Every running kind's cache, pip's and the notes tool's.
        ASSERT_EQ(chosen.size(), qsizetype(std::size(kRunningKindCaches)) + 2);

        run.running = RunningApps::snapshot(kinds.everyKindRuns());
        const CleanRequest request = way.build(chosen);
        CleanRequest r = run.request(request.targets);
        r.skipWhileRunning = request.skipWhileRunning;
        const auto cleaned = run.runToEnd(r);

        QHash<QString, QString> stayed;
        for (const CleanRun::Failure& f : cleaned->failures())
            stayed.insert(f.name, f.reason);
        const auto open = [](const char* name) {
            return L("%1$@이(가) 열려 있어요. 종료한 뒤 다시 시도해 주세요.", QString::fromUtf8(name));
        };
        EXPECT_EQ(stayed, (QHash<QString, QString>{{QStringLiteral("spotify"), open("Spotify")},
                                                   {QStringLiteral("mytool"), open("mytool")},
                                                   {QStringLiteral("cache"), open("GIMP")},
                                                   {QStringLiteral(".cache"), open("Discord")},
                                                   {QStringLiteral("GPUCache"), open("Obsidian")},
                                                   {QStringLiteral("mozilla"), open("Firefox")},
                                                   {QStringLiteral("Cache"), open("Code")}}));
        for (const char* gone : {".cache/pip", ".cache/notes"})
            EXPECT_FALSE(QFileInfo::exists(run.home.path(QString::fromUtf8(gone)))) << gone;
        for (const char* path : kRunningKindCaches)
            EXPECT_TRUE(QFileInfo::exists(run.home.path(QString::fromUtf8(path)))) << path;
    }
}

// Only python3 runs, for another script and on its own: the tools' caches are neither marked nor kept
// back, and moving their files signals no process. The tool known by its script is asked to quit only
// when that script runs and its own files move without its launcher; deleting the launcher leaves the
// script in place and signals nothing. The one run as a module cannot be told from other Python
// processes, so its requests ask the user to quit it and signal nothing even while it runs.
TEST(CacheRunningApps, AnotherProcessOfTheSameInterpreterIsNeitherMatchedNorSignalled)
{
    test::RunHarness run;
    RunningKinds kinds(run.home);
    const RunningApps python = RunningApps::snapshot(kinds.onlyPythonRuns());
    CacheStore store;
    store.setScanner([&kinds](const QList<InstalledApp>&) { return kinds.scan(); });
    store.setRunningProbe([python] { return python; });
    QCoro::waitFor(store.scan({}));
    const auto items = runningItemsByPath(run.home, store.items());
    for (const char* tool : {".cache/mytool", ".cache/notes"}) {
        SCOPED_TRACE(tool);
        ASSERT_TRUE(items.contains(QString::fromUtf8(tool)));
        EXPECT_FALSE(items[QString::fromUtf8(tool)].running);
        EXPECT_TRUE(items[QString::fromUtf8(tool)].selected);
    }

    run.running = python;
    const CleanRequest request =
        CacheCleaning::request({items[QStringLiteral(".cache/mytool")], items[QStringLiteral(".cache/notes")]}, {});
    CleanRequest r = run.request(request.targets);
    r.skipWhileRunning = request.skipWhileRunning;
    EXPECT_TRUE(run.runToEnd(r)->failures().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(run.home.path(QStringLiteral(".cache/mytool"))));

    // The tool's own script running beside them, started from the home by a relative path.
    test::TestHome procHome;
    test::fakeProcess(
        procHome, {501, "/usr/bin/python3.11", {"python3", run.home.path(QStringLiteral("other.py"))}, {}, {}, {}, {}});
    test::fakeProcess(procHome, {502, "/usr/bin/python3.11", {"/usr/bin/python3"}, {}, {}, {}, {}});
    test::fakeProcess(procHome, {503, "/usr/bin/python3.11", {"python3", "-m", "notes"}, {}, {}, {}, {}});
    const RunningApps toolRuns = RunningApps::snapshot(test::fakeProcess(
        procHome, {504, "/usr/bin/python3.11", {"python3", "bin/mytool.py"}, run.home.root(), {}, {}, {}}));

    const InstalledApp& mytool = kinds.apps[1];
    const InstalledApp& notes = kinds.apps[6];
    const auto askFor = [](const QString& name) {
        return L("%1$@이(가) 실행 중이라면 먼저 종료해 주세요. 다른 프로그램과 구별할 수 없어서 Tidora가 "
                 "대신 종료하지 않아요.",
                 name);
    };
    const struct {
        const char* what;
        const InstalledApp& app;
        RunningApps processes;
        QList<pid_t> signalled;
        bool asks;
    } cases[] = {
        {"a script's tool while only other Python runs", mytool, python, {}, false},
        {"a script's tool while its script runs", mytool, toolRuns, {504}, false},
        {"a module's tool while only other Python runs", notes, python, {}, true},
        {"a module's tool while it runs", notes, toolRuns, {}, true},
    };
    Leftover settings;
    settings.url = run.home.path(QStringLiteral(".config/tool"));
    settings.size = 4096;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool removal : {false, true}) {
            int looks = 0;
            QList<pid_t> signalled;
            AppRemoval::QuitSteps steps;
            // Whatever was signalled is gone at the next look.
            steps.running = [&looks, &signalled, all = c.processes] {
                if (looks++ == 0)
                    return all;
                QList<RunningApps::App> left;
                for (const RunningApps::App& a : all.apps())
                    if (!signalled.contains(a.pid))
                        left << a;
                return RunningApps::fromList(left);
            };
            steps.terminate = [&signalled](const RunningApps::App& app) {
                signalled << app.pid;
                return true;
            };
            steps.pause = []() -> QCoro::Task<> { co_return; };
            const CleanRequest request = removal ? AppRemoval::request(c.app, {settings}, 0, {}, steps)
                                                 : AppRemoval::relatedRequest(c.app, {settings}, {}, steps);
            if (request.preflight) {
                EXPECT_EQ(QCoro::waitFor(request.preflight()), std::nullopt);
            }
            EXPECT_EQ(signalled, removal ? QList<pid_t>{} : c.signalled);
            const QString ask = askFor(c.app.name);
            EXPECT_EQ(std::any_of(request.consequences.cbegin(), request.consequences.cend(),
                                  [&](const Consequence& q) { return q.risk == Risk::check && q.text == ask; }),
                      c.asks);
        }
    }
}

// A program no launcher or package names is still known by its executable's name, whichever of its
// places it writes logs to: while it runs, its logs in the state and data folders stay unchosen as
// those in the cache folder do; once it stops, they are chosen. The X session's error log goes with the
// X server's. The log of an earlier run is never in use.
TEST(CacheRunningApps, AnUnnamedProgramsLogsStayWhileItRunsWhereverTheyAre)
{
    test::TestHome h;
    for (const char* f :
         {".cache/nvim/lsp.log", ".cache/nvim/luac/a", ".local/state/nvim/log", ".local/state/nvim/logs/b",
          ".local/state/nvim/shada/main.shada", ".local/share/xorg/Xorg.0.log", ".local/share/xorg/Xorg.0.log.old",
          ".xsession-errors", ".xsession-errors.old"})
        h.file(QString::fromUtf8(f), kRunningCacheBytes);
    test::fakeProcess(h, {601, "/usr/bin/nvim", {"nvim", "notes.md"}, {}, {}, {}, {}});
    const QString proc = test::fakeProcess(
        h, {602, "/usr/lib/xorg/Xorg", {"/usr/lib/xorg/Xorg", "vt2", "-displayfd", "3"}, {}, {}, {}, {}});

    const struct {
        const char* log;
        bool inUse;
    } logs[] = {
        {".cache/nvim/lsp.log", true},
        {".local/state/nvim/log", true},
        {".local/state/nvim/logs", true},
        {".local/share/xorg/Xorg.0.log", true},
        {".local/share/xorg/Xorg.0.log.old", false},
        {".xsession-errors", true},
        {".xsession-errors.old", false},
    };
    for (const bool runs : {true, false}) {
        SCOPED_TRACE(runs ? "running" : "stopped");
        const RunningApps running = runs ? RunningApps::snapshot(proc) : RunningApps();
        CacheStore store;
        store.setScanner([&h](const QList<InstalledApp>&) { return CacheScan::collect(h.root(), {}); });
        store.setRunningProbe([running] { return running; });
        QCoro::waitFor(store.scan({}));
        const auto items = runningItemsByPath(h, store.items());
        for (const auto& l : logs) {
            SCOPED_TRACE(l.log);
            const QString key = QString::fromUtf8(l.log);
            ASSERT_TRUE(items.contains(key));
            EXPECT_EQ(items[key].running, runs && l.inUse);
            EXPECT_EQ(items[key].selected, !(runs && l.inUse));
        }
    }
}
