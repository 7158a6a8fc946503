// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "core/HistoryFile.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/clean/CleanRun.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(QByteArray(key) + ':')))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak for VmHWM, so loading the history does not hide what the clean-up itself takes.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QCoro::Task<> noWait(std::chrono::milliseconds)
{
    co_return;
}

// tidora-bench history-clean [ENTRIES] [ITEMS]: a history of ENTRIES past clean-ups (default 100000),
// then one clean-up of ITEMS cache files (default 400) through the real run, Trash and history, in a
// throwaway home below the current folder. Prints how long loading and the clean-up took and how much
// memory the clean-up added; the clean-up's cost should not depend on ENTRIES.
int historyClean(int argc, char** argv)
{
    const int entries = argc > 0 ? std::max(0, std::atoi(argv[0])) : 100000;
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;

    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);

    const auto home = tidora::bench::throwawayHome("history-clean");
    if (!home->isValid())
        return 2;
    const QString root = home->path();
    for (const char* sub : {".local/share/Tidora", "Library/Caches/com.example"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));

    QList<tidora::HistoryEntry> past;
    past.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        tidora::HistoryEntry e;
        e.id = QUuid::createUuid();
        e.date = QDateTime::currentDateTimeUtc().addSecs(-i);
        e.symbol = QStringLiteral("trash");
        e.title = QStringLiteral("Caches");
        e.detail = QStringLiteral("3 items");
        e.files << tidora::TrashedFile{root + QStringLiteral("/gone/%1").arg(i), root + QStringLiteral("/t/%1").arg(i),
                                       4096, quint64(i), false};
        past << e;
    }
    tidora::HistoryFile::writeAtomically(root + QStringLiteral("/.local/share/Tidora/history.json"),
                                         tidora::HistoryFile::encode(past));
    past.clear();

    QList<tidora::CleanTarget> targets;
    for (int i = 0; i < items; ++i) {
        const QString p = root + QStringLiteral("/Library/Caches/com.example/f%1").arg(i);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, 'x')) != 4096)
            return 2;
        targets << tidora::CleanTarget{p, 4096, std::nullopt, std::nullopt, std::nullopt};
    }

    QElapsedTimer timer;
    timer.start();
    tidora::AppModel model;
    tidora::AppModel::setCurrent(&model);
    while (!model.history().isLoaded())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;

    tidora::CleanRequest request;
    request.targets = targets;
    request.historyTitle = QStringLiteral("bench");
    tidora::CleanRun::Environment env;
    env.wait = &noWait;
    auto run = std::make_shared<tidora::CleanRun>(request, &model, env);
    // The count of what can be restored runs once after loading; it is not part of the clean-up.
    while (model.history().restorableCounts().size() < entries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    tidora::HistoryStore::flushSaves();
    const bool peakReset = resetPeak();
    const qint64 rssBefore = statusKb("VmRSS");
    timer.restart();
    QCoro::waitFor(run->run());
    const double runSeconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 runPeak = statusKb("VmHWM") - rssBefore;
    tidora::HistoryStore::flushSaves();
    const double cleanSeconds = double(timer.nsecsElapsed()) / 1e9;
    const qint64 grown = statusKb("VmHWM") - rssBefore;
    std::printf("history of %d entries loaded in %.2f s; clean-up of %d items: %.2f s, +%lld MB peak; with its "
                "history write %.2f s, +%lld MB peak%s (%lld not moved)\n",
                entries, loadSeconds, items, runSeconds, static_cast<long long>(runPeak / 1024), cleanSeconds,
                static_cast<long long>(grown / 1024), peakReset ? "" : " (peak since start)",
                static_cast<long long>(run->phase().notMoved));
    tidora::AppModel::setCurrent(nullptr);
    return 0;
}

const tidora::bench::Register reg("history-clean", &historyClean);

} // namespace
