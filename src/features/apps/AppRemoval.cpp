// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppRemoval.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Localization.h"

#include <QCoroFuture>
#include <QCoroTimer>

namespace tidora::AppRemoval {

namespace {

QuitSteps completed(QuitSteps steps)
{
    if (!steps.running)
        steps.running = [] { return RunningApps::snapshot(); };
    if (!steps.terminate)
        steps.terminate = &RunningApps::terminate;
    if (!steps.pause)
        steps.pause = []() -> QCoro::Task<> { co_await QCoro::sleepFor(std::chrono::milliseconds(200)); };
    return steps;
}

QCoro::Task<QList<RunningApps::App>> instances(std::function<RunningApps()> probe, RunningApps::Match match)
{
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto look = Background::run(std::move(probe));
    const RunningApps running = co_await look;
    co_return running.instances(match);
}

QCoro::Task<std::optional<QString>> quitRunning(InstalledApp app, QList<RunningApps::App> running, QuitSteps steps)
{
    for (const RunningApps::App& instance : running)
        steps.terminate(instance);
    for (int check = 0; check <= kChecks; ++check) {
        // The check after the last pause counts too: an application that quit by then has quit.
        auto look = instances(steps.running, app.runningMatch());
        if ((co_await look).isEmpty())
            co_return std::nullopt;
        if (check == kChecks)
            break;
        auto paused = steps.pause();
        co_await paused;
    }
    co_return L(
        "%1$@ 앱이 아직 실행 중이에요.\n저장하지 않은 작업이 있는지 확인하고 앱을 종료한 뒤 다시 시도해 주세요.",
        app.name);
}

// When nothing tells the application's processes from others (it runs as a bare interpreter, a
// module or a line too complex to read), no process is asked to quit: the user is asked instead.
void askToQuitWhenIndistinct(CleanRequest& r, const InstalledApp& app)
{
    if (app.kind == AppKind::bundle || app.runningMatch().distinct())
        return;
    r.consequences << Consequence{
        QUuid::createUuid(), Risk::check,
        L("%1$@이(가) 실행 중이라면 먼저 종료해 주세요. 다른 프로그램과 구별할 수 없어서 Tidora가 대신 종료하지 "
          "않아요.",
          app.name)};
}

} // namespace

QCoro::Task<std::optional<QString>> quit(InstalledApp app, QuitSteps steps)
{
    // Only processes known to be this application are ever signalled.
    if (!app.runningMatch().distinct())
        co_return std::nullopt;
    steps = completed(std::move(steps));
    auto look = instances(steps.running, app.runningMatch());
    QList<RunningApps::App> running = co_await look;
    if (running.isEmpty())
        co_return std::nullopt;
    auto quitting = quitRunning(std::move(app), std::move(running), std::move(steps));
    co_return co_await quitting;
}

CleanRequest request(const InstalledApp& app, const QList<Leftover>& chosen, qsizetype kept,
                     std::function<void(const QSet<QString>&)> onComplete, QuitSteps steps)
{
    Q_UNUSED(kept)
    CleanRequest r;
    CleanTarget bundle;
    bundle.url = app.url;
    bundle.size = app.size.value_or(0);
    r.targets << bundle;
    qint64 total = bundle.size;
    // A launcher's program stays where it is: deleting the launcher quits nothing, and the program's
    // own files chosen with it stay while it runs, whichever launcher started it.
    const bool programStays = app.kind == AppKind::launcher;
    const RunningApps::Match match = app.runningMatch();
    for (const Leftover& file : chosen) {
        CleanTarget target;
        target.url = file.url;
        target.size = file.size;
        target.dependsOn = app.url;
        r.targets << target;
        total += file.size;
        if (programStays && match.distinct())
            r.skipWhileRunning.insert(file.url, {RunningOwner(app.name, match)});
    }
    const Count count(chosen.size());
    r.title = L("%1$@ 앱을 삭제할까요?", app.name);
    r.message = L("앱과 관련 파일 %1$@개, 총 %2$@를 휴지통으로 옮겨요.", count, Fmt::size(total));
    r.icon = app.url;
    r.symbol = QStringLiteral("trash");
    r.consequences << Consequence{QUuid::createUuid(), Risk::safe, L("%1$@ 앱이 Mac에서 사라져요.", app.name)};
    r.historySymbol = QStringLiteral("square.grid.2x2");
    r.setHistoryTitle(Lt("앱 삭제 · %1$@", app.name));
    r.setHistoryDetail(Lt("앱과 관련 파일 %1$@개", count));
    r.confirmLabel = L("휴지통으로 이동");
    if (programStays) {
        if (!chosen.isEmpty())
            askToQuitWhenIndistinct(r, app);
    } else {
        askToQuitWhenIndistinct(r, app);
        r.preflight = [app, steps = std::move(steps)]() { return quit(app, steps); };
        r.preflightQuits = true;
    }
    if (onComplete)
        r.onComplete = std::move(onComplete);
    return r;
}

CleanRequest relatedRequest(const InstalledApp& app, const QList<Leftover>& chosen,
                            std::function<void(const QSet<QString>&)> onComplete, QuitSteps steps)
{
    CleanRequest r;
    qint64 total = 0;
    bool anyCheck = false;
    bool anySafe = false;
    for (const Leftover& file : chosen) {
        CleanTarget target;
        target.url = file.url;
        target.size = file.size;
        r.targets << target;
        total += file.size;
        (file.risk == Risk::safe ? anySafe : anyCheck) = true;
    }
    r.title = L("%1$@을(를) 휴지통으로 옮길까요?", Fmt::size(total));
    r.message = L("%1$@개 항목, %2$@를 휴지통으로 옮겨요.", QString::number(chosen.size()), Fmt::size(total));
    r.icon = app.url;
    r.symbol = QStringLiteral("trash");
    if (anySafe)
        // Not "the app rebuilds it": launchers and the files of an app on its way out are not rebuilt.
        r.consequences << Consequence{QUuid::createUuid(), Risk::safe,
                                      L("지워도 문제없어요. 앱 실행에 필요한 파일이 아니에요.")};
    if (anyCheck)
        r.consequences << Consequence{
            QUuid::createUuid(), Risk::check,
            L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요.")};
    r.historySymbol = QStringLiteral("square.grid.2x2");
    r.historyTitle = L("관련 파일 %1$@개", QString::number(chosen.size()));
    r.historyDetail = app.name;
    r.confirmLabel = L("휴지통으로 이동");
    // Its settings and data may be open: the application quits first, as for a removal.
    askToQuitWhenIndistinct(r, app);
    r.preflight = [app, steps = std::move(steps)]() { return quit(app, steps); };
    r.preflightQuits = app.runningMatch().distinct();
    if (onComplete)
        r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::AppRemoval
