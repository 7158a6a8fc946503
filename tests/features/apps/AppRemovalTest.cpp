// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppRemoval.h"
#include "core/Fmt.h"
#include "core/Localization.h"

#include "AppsFixture.h"

#include <QCoroTask>
#include <QMutex>
#include <gtest/gtest.h>
#include <tuple>

using namespace tidora;

namespace {
const QString kApp = QStringLiteral("/Applications/Acme.app");

Leftover sizedLeftover(const QString& path, qint64 size)
{
    Leftover l;
    l.url = path;
    l.size = size;
    l.selected = true;
    return l;
}

// The running applications as the quit step sees them, look after look; what it asked to quit and
// how often it paused.
struct Journal {
    QMutex lock;
    int looks = 0;
    int instances = 1;
    int runningLooks = 0; // looks that still find the application, the first one included
    QList<pid_t> terminated;
    int pauses = 0;

    AppRemoval::QuitSteps steps()
    {
        AppRemoval::QuitSteps s;
        s.running = [this] {
            QMutexLocker locker(&lock);
            QList<RunningApps::App> apps{{7, QStringLiteral("/Applications/Other.app"), QStringLiteral("com.other")}};
            if (looks++ < runningLooks)
                for (int i = 0; i < instances; ++i)
                    apps << RunningApps::App{pid_t(100 + i), kApp, QStringLiteral("com.acme.app")};
            return RunningApps::fromList(apps);
        };
        s.terminate = [this](const RunningApps::App& app) {
            terminated << app.pid;
            return true;
        };
        s.pause = [this]() -> QCoro::Task<> {
            ++pauses;
            co_return;
        };
        return s;
    }
};
} // namespace

TEST(AppRemoval, RequestHoldsTheBundleThenItsFiles)
{
    InstalledApp app = test::appRecord(kApp, QStringLiteral("com.acme.app"), 1'000'000);
    const QList<Leftover> chosen{sizedLeftover(QStringLiteral("/h/Library/Caches/com.acme.app"), 300'000),
                                 sizedLeftover(QStringLiteral("/h/Library/Logs/com.acme.app"), 200'000)};
    QSet<QString> completed;
    const CleanRequest r = AppRemoval::request(app, chosen, 3, [&](const QSet<QString>& moved) { completed = moved; });

    EXPECT_EQ(r.title, L("%1$@ 앱을 삭제할까요?", QStringLiteral("Acme")));
    EXPECT_EQ(r.message,
              L("앱과 관련 파일 %1$@개, 총 %2$@를 휴지통으로 옮겨요.", QStringLiteral("2"), Fmt::size(1'500'000)));
    EXPECT_EQ(r.icon, kApp);
    EXPECT_EQ(r.symbol, QStringLiteral("trash"));
    ASSERT_EQ(r.consequences.size(), 1);
    EXPECT_EQ(r.consequences[0].risk, Risk::safe);
    EXPECT_EQ(r.consequences[0].text, L("%1$@ 앱이 Mac에서 사라져요.", QStringLiteral("Acme")));
    EXPECT_FALSE(r.footnote);
    EXPECT_EQ(r.historySymbol, QStringLiteral("square.grid.2x2"));
    EXPECT_EQ(r.historyTitle, L("앱 삭제 · %1$@", QStringLiteral("Acme")));
    EXPECT_EQ(r.historyDetail, L("앱과 관련 파일 %1$@개", QStringLiteral("2")));
    EXPECT_EQ(r.confirmLabel, L("휴지통으로 이동"));
    EXPECT_TRUE(r.preflight);
    EXPECT_TRUE(r.preflightQuits);
    EXPECT_TRUE(r.skipWhileRunning.isEmpty());
    ASSERT_EQ(r.targets.size(), 3);
    EXPECT_EQ(r.targets[0], (CleanTarget{kApp, 1'000'000, std::nullopt, std::nullopt, std::nullopt}));
    for (qsizetype i = 1; i < 3; ++i) {
        EXPECT_EQ(r.targets[i].url, chosen[i - 1].url);
        EXPECT_EQ(r.targets[i].size, chosen[i - 1].size);
        EXPECT_EQ(r.targets[i].dependsOn, kApp);
        EXPECT_FALSE(r.targets[i].sameContentAs || r.targets[i].requiresPath);
    }
    r.onComplete({kApp});
    EXPECT_EQ(completed, QSet<QString>{kApp});

    // Nothing chosen and no size measured: the bundle alone, counted as 0 bytes.
    app.size.reset();
    const CleanRequest alone = AppRemoval::request(app, {}, 0, nullptr);
    ASSERT_EQ(alone.targets.size(), 1);
    EXPECT_EQ(alone.targets[0].size, 0);
    EXPECT_EQ(alone.message,
              L("앱과 관련 파일 %1$@개, 총 %2$@를 휴지통으로 옮겨요.", QStringLiteral("0"), Fmt::size(0)));
    EXPECT_EQ(alone.historyDetail, L("앱과 관련 파일 %1$@개", QStringLiteral("0")));
}

// Asked once to quit, then checked at once and after each of up to 40 pauses; whatever still runs
// after the last check is reported by name.
TEST(AppRemoval, QuitAsksOnceAndChecksUntilGone)
{
    const QString stillRunning =
        L("%1$@ 앱이 아직 실행 중이에요.\n저장하지 않은 작업이 있는지 확인하고 앱을 종료한 뒤 다시 시도해 주세요.",
          QStringLiteral("Acme"));
    const struct {
        const char* what;
        int instances;
        int runningLooks;
        int terminated;
        int pauses;
        std::optional<QString> result;
    } cases[] = {
        {"not running: nothing is asked", 1, 0, 0, 0, std::nullopt},
        {"quits at once", 1, 1, 1, 0, std::nullopt},
        {"quits within the first checks", 1, 3, 1, 2, std::nullopt},
        {"both instances are asked and awaited", 2, 3, 2, 2, std::nullopt},
        {"quits during the last pause", 1, 41, 1, 40, std::nullopt},
        {"never quits", 1, 1000, 1, 40, stillRunning},
    };
    for (const auto& c : cases) {
        Journal journal;
        journal.instances = c.instances;
        journal.runningLooks = c.runningLooks;
        InstalledApp app = test::appRecord(kApp, QStringLiteral("com.acme.app"));
        const CleanRequest r = AppRemoval::request(app, {}, 0, nullptr, journal.steps());
        EXPECT_EQ(QCoro::waitFor(r.preflight()), c.result) << c.what;
        EXPECT_EQ(journal.terminated.size(), c.terminated) << c.what;
        EXPECT_EQ(journal.pauses, c.pauses) << c.what;
        if (c.terminated == 2) {
            EXPECT_EQ(journal.terminated, (QList<pid_t>{100, 101}));
        }
    }
}

// Moving a packaged application's own files waits for it to quit, as a removal does: its processes
// are asked once, and what refuses keeps every file in place.
TEST(AppRemoval, RelatedFilesOfARunningPackagedAppWaitForItToQuit)
{
    const QString stillRunning =
        L("%1$@ 앱이 아직 실행 중이에요.\n저장하지 않은 작업이 있는지 확인하고 앱을 종료한 뒤 다시 시도해 주세요.",
          QStringLiteral("GIMP"));
    InstalledApp gimp =
        test::appRecord(QStringLiteral("/var/lib/flatpak/app/org.gimp.GIMP"), QStringLiteral("org.gimp.GIMP"));
    gimp.name = QStringLiteral("GIMP");
    gimp.kind = AppKind::flatpakSystem;
    const QList<Leftover> chosen{sizedLeftover(QStringLiteral("/h/.var/app/org.gimp.GIMP/config"), 10)};
    for (const auto& [what, runningLooks, result] : {std::tuple{"quits when asked", 1, std::optional<QString>()},
                                                     std::tuple{"never quits", 1000, std::optional(stillRunning)}}) {
        SCOPED_TRACE(what);
        int looks = 0;
        QList<pid_t> terminated;
        AppRemoval::QuitSteps steps;
        steps.running = [&looks, runningLooks = runningLooks] {
            RunningApps::App sandboxed(31, {}, {});
            sandboxed.exe = QStringLiteral("/app/bin/gimp-2.10");
            sandboxed.flatpakId = QStringLiteral("org.gimp.GIMP");
            RunningApps::App other(32, {}, {});
            other.exe = QStringLiteral("/usr/bin/python3.11");
            return RunningApps::fromList(looks++ < runningLooks ? QList<RunningApps::App>{sandboxed, other}
                                                                : QList<RunningApps::App>{other});
        };
        steps.terminate = [&terminated](const RunningApps::App& app) {
            terminated << app.pid;
            return true;
        };
        steps.pause = []() -> QCoro::Task<> { co_return; };
        const CleanRequest r = AppRemoval::relatedRequest(gimp, chosen, {}, steps);
        EXPECT_TRUE(r.preflightQuits);
        EXPECT_TRUE(r.skipWhileRunning.isEmpty());
        ASSERT_TRUE(r.preflight);
        EXPECT_EQ(QCoro::waitFor(r.preflight()), result);
        EXPECT_EQ(terminated, QList<pid_t>{31});
    }
}

// Deleting a launcher leaves its program in place: nothing is asked to quit, neither what this
// launcher started nor what another launcher of the same script started (`tool.py --debug`). The
// program's own files chosen with it stay while the program runs, as any file of a running
// application does.
TEST(AppRemoval, DeletingALauncherAsksNothingToQuit)
{
    const QString script = QStringLiteral("/h/bin/tool.py");
    InstalledApp launcher =
        test::appRecord(QStringLiteral("/h/.local/share/applications/tool.desktop"), QStringLiteral("tool"));
    launcher.name = QStringLiteral("Tool");
    launcher.kind = AppKind::launcher;
    launcher.program = script;
    launcher.launch = LaunchCommand::of({QStringLiteral("python3"), script});
    ASSERT_TRUE(launcher.runningMatch().distinct());
    const QString settings = QStringLiteral("/h/.config/tool");

    int looks = 0;
    QList<pid_t> terminated;
    AppRemoval::QuitSteps steps;
    steps.running = [&looks, script] {
        ++looks;
        RunningApps::App debug(41, {}, {});
        debug.exe = QStringLiteral("/usr/bin/python3.11");
        debug.launch = LaunchCommand::of({QStringLiteral("python3"), script, QStringLiteral("--debug")});
        RunningApps::App plain(42, {}, {});
        plain.exe = debug.exe;
        plain.launch = LaunchCommand::of({QStringLiteral("python3"), script});
        return RunningApps::fromList({debug, plain});
    };
    steps.terminate = [&terminated](const RunningApps::App& app) {
        terminated << app.pid;
        return true;
    };
    steps.pause = []() -> QCoro::Task<> { co_return; };

    for (const QList<Leftover>& chosen : {QList<Leftover>{}, QList<Leftover>{sizedLeftover(settings, 10)}}) {
        SCOPED_TRACE(chosen.size());
        const CleanRequest r = AppRemoval::request(launcher, chosen, 0, nullptr, steps);
        EXPECT_FALSE(r.preflightQuits);
        if (r.preflight) {
            EXPECT_EQ(QCoro::waitFor(r.preflight()), std::nullopt);
        }
        EXPECT_TRUE(terminated.isEmpty());
        EXPECT_FALSE(r.skipWhileRunning.contains(launcher.url)) << "the launcher itself goes";
        if (chosen.isEmpty())
            continue;
        const QList<RunningOwner> owners = r.skipWhileRunning.value(settings);
        ASSERT_EQ(owners.size(), 1);
        EXPECT_EQ(owners[0].name, QStringLiteral("Tool"));
        EXPECT_EQ(steps.running().instances(owners[0].match).size(), 2) << "either launcher's process keeps them";
    }
}
