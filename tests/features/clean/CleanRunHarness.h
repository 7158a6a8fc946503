// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"
#include "platform/LinuxTrash.h"
#include "platform/RunningApps.h"

#include "support/LoadedHistory.h"
#include "support/ManualTicks.h"
#include "support/ScriptedTrash.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>

namespace tidora::test {

inline QCoro::Task<> recordWait(QStringList* log, std::chrono::milliseconds duration)
{
    *log << QStringLiteral("wait %1").arg(duration.count());
    co_return;
}

/// A test home, a model on it, the scripted Trash and a log of what the run did in which order:
/// waits, dismissals, completion calls, busy-count changes and notices.
class RunHarness {
public:
    RunHarness()
    {
        loaded(model.history());
        QObject::connect(&model, &AppModel::cleaningCountChanged, &model,
                         [this](qint64 count) { log << QStringLiteral("busy %1").arg(count); });
        QObject::connect(&model, &AppModel::toastChanged, &model, [this] {
            if (const auto& t = model.toast())
                log << QStringLiteral("notice %1 %2%3")
                           .arg(t->style == Toast::Style::success ? "success" : "warning", t->message,
                                t->undoEntry ? QStringLiteral(" undo") : QString());
        });
    }

    /// A file of `bytes` under the home's caches, where the guard lets things go.
    QString cache(const QString& rel, qint64 bytes = 4096)
    {
        return home.file(QStringLiteral("Library/Caches/") + rel, bytes);
    }

    static CleanTarget target(const QString& path, qint64 size = 4096)
    {
        CleanTarget t;
        t.url = path;
        t.size = size;
        return t;
    }

    CleanRequest request(const QList<CleanTarget>& targets)
    {
        CleanRequest r;
        r.targets = targets;
        r.historySymbol = QStringLiteral("shippingbox");
        r.historyTitle = QStringLiteral("Caches");
        r.historyDetail = QStringLiteral("detail");
        r.onComplete = [this](const QSet<QString>& paths) {
            completed << paths;
            log << QStringLiteral("complete %1 busy %2").arg(paths.size()).arg(model.cleaningCount());
        };
        return r;
    }

    std::shared_ptr<CleanRun> make(CleanRequest r)
    {
        CleanRun::Environment env;
        env.trash = &trash;
        env.runningApps = [this] {
            ++snapshots;
            return running;
        };
        QStringList* sink = &log;
        env.wait = [sink](std::chrono::milliseconds d) { return recordWait(sink, d); };
        env.beforeChunk = beforeChunk;
        auto run = std::make_shared<CleanRun>(std::move(r), &model, env);
        QObject::connect(run.get(), &CleanRun::dismissRequested, &model, [this] { log << QStringLiteral("dismiss"); });
        return run;
    }

    /// Makes a run, confirms it and waits for its end.
    std::shared_ptr<CleanRun> runToEnd(CleanRequest r)
    {
        auto run = make(std::move(r));
        QCoro::waitFor(run->run());
        return run;
    }

    TestHome home;
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    AppModel model{ticks};
    ScriptedTrash trash;
    RunningApps running;
    /// Handed to the runs made from now on: awaited as each chunk is about to move.
    std::function<QCoro::Task<>(qsizetype chunk)> beforeChunk;
    int snapshots = 0;
    QStringList log;
    QList<QSet<QString>> completed;
};

} // namespace tidora::test
