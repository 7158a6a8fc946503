// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include "core/HistoryFile.h"
#include "core/HistoryLoad.h"
#include "core/HistoryStore.h"
#include "platform/LinuxTrash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

// Processor time of the calling thread or the whole process: on a busy machine the wall clock says
// more about the neighbours than about the loader.
double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// tidora-bench history-load [ENTRIES] [FILES] [PATH]: a history file of ENTRIES clean-ups (default
// 100000) of FILES items each (default 1), each with its texts kept as a clean-up keeps them, in a
// throwaway home below the current folder, then read as at start-up: once by the loader alone on
// this thread (on memory the writing has just freed, so close to the parse alone), once by the store
// until it has published (on the pool, on fresh memory, as at a real start). Prints the file's size,
// each time and the memory each added at its peak. With PATH the file is kept there, and a PATH that
// exists is read as it is without writing anything first, so a second run shows the process's own
// peak (as /usr/bin/time -v reports it) for the reading alone.
int historyLoad(int argc, char** argv)
{
    const int entries = argc > 0 ? std::max(0, std::atoi(argv[0])) : 100000;
    const int files = argc > 1 ? std::max(0, std::atoi(argv[1])) : 1;
    const QString kept = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();

    int qtArgc = 1;
    char name[] = "tidora-bench";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);

    const auto home = tidora::bench::throwawayHome("history-load");
    if (!home->isValid())
        return 2;
    const QString root = home->path();
    const QString file = kept.isEmpty() ? root + QStringLiteral("/history.json") : kept;
    if (!QFileInfo::exists(file)) {
        QList<tidora::HistoryEntry> past;
        past.reserve(entries);
        for (int i = 0; i < entries; ++i) {
            tidora::HistoryEntry e;
            e.id = QUuid::createUuid();
            e.date = QDateTime::currentDateTimeUtc().addSecs(-i);
            e.symbol = QStringLiteral("trash");
            e.title = QStringLiteral("캐시 정리");
            e.detail = QStringLiteral("%1개 항목 · 1.2 GB").arg(files);
            e.titleText = tidora::Lt("안전한 항목 정리");
            e.detailText = tidora::Lt("앱 임시 파일 %1$@개 · 다운로드 %2$@개", tidora::Count(files), tidora::Count(0));
            for (int f = 0; f < files; ++f)
                e.files << tidora::TrashedFile{
                    root + QStringLiteral("/Library/Caches/com.example.app/blob-%1-%2").arg(i).arg(f),
                    root + QStringLiteral("/.local/share/Trash/files/blob-%1-%2").arg(i).arg(f), 4096 + f,
                    quint64(1) << 40 | quint64(i), std::nullopt};
            past << e;
        }
        if (!tidora::HistoryFile::writeAtomically(file, past))
            return 2;
    }
    const qint64 fileMb = QFileInfo(file).size() / (1024 * 1024);

    const bool peakReset = resetPeak();
    qint64 before = statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    qsizetype loaded = 0;
    {
        const auto result = tidora::HistoryLoad::run(file, tidora::LinuxTrash::instance());
        loaded = result.entries.size();
    }
    const double loadSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double loadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
    const qint64 loadPeak = statusKb("VmHWM") - before;

    resetPeak();
    before = statusKb("VmRSS");
    timer.restart();
    const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    tidora::HistoryStore store(file);
    // Waited on, not polled: a spinning main thread would take processor time from the reading one.
    QEventLoop wait;
    QObject::connect(&store, &tidora::HistoryStore::loaded, &wait, &QEventLoop::quit);
    if (!store.isLoaded())
        wait.exec();
    const double storeSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double storeCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    const qint64 storePeak = statusKb("VmHWM") - before;
    // The count of what can be restored follows on the pool; it is not part of loading.
    while (store.restorableCounts().size() < loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tidora::HistoryStore::flushSaves();

    std::printf("history of %d entries x %d items (%lld MB): loader %.2f s (%.2f s of processor), +%lld MB peak; "
                "store until published %.2f s (%.2f s of processor), +%lld MB peak%s; %lld entries read\n",
                entries, files, static_cast<long long>(fileMb), loadSeconds, loadCpu,
                static_cast<long long>(loadPeak / 1024), storeSeconds, storeCpu,
                static_cast<long long>(storePeak / 1024), peakReset ? "" : " (peak since start)",
                static_cast<long long>(loaded));
    return 0;
}

const tidora::bench::Register reg("history-load", &historyLoad);

} // namespace
