// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ToolRunner.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace tidora::ToolRunner {

namespace {
QSemaphore& turns()
{
    static QSemaphore semaphore(maxRunning());
    return semaphore;
}

// The tool leads a process group of its own (see run), so one signal reaches whatever it started.
// Sent before the tool is reaped: until then no other group can carry its number.
void stopAll(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
}
} // namespace

int maxRunning()
{
    return std::max(1, QThread::idealThreadCount());
}

std::optional<QString> locate(const QString& path)
{
    const QFileInfo info(path);
    if (info.isAbsolute() && info.isFile() && info.isExecutable())
        return path;
    const QString onPath = QStandardPaths::findExecutable(info.fileName());
    if (onPath.isEmpty())
        return std::nullopt;
    return onPath;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    if (info.isAbsolute() && info.isFile())
        return true;
    const QStringList dirs = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(dirs.begin(), dirs.end(), [&](const QString& dir) {
        return QFileInfo(dir + QLatin1Char('/') + info.fileName()).isFile();
    });
}

std::optional<Result> run(const QString& path, const QStringList& arguments, std::chrono::milliseconds limit,
                          Errors errors, qint64 outputLimit)
{
    const auto program = locate(path);
    if (!program)
        return std::nullopt;
    // Many scans at once would otherwise start a tool each, every one holding its output in memory.
    turns().acquire();
    const QSemaphoreReleaser turn(turns());
    QProcess process;
    // A session of its own: the tool's children share its group and can be stopped with it, and no
    // terminal of ours reaches them.
    process.setChildProcessModifier([] { ::setsid(); });
    process.setProgram(*program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (errors == Errors::merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(limit);
    process.start();
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return std::nullopt;

    QByteArray out;
    bool tooLong = false;
    while (process.state() != QProcess::NotRunning) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            tooLong = true;
            break;
        }
        // Output is drained as it comes, so a long listing never stalls on a full pipe.
        if (!process.waitForReadyRead(int(left)) && process.state() != QProcess::NotRunning)
            process.waitForFinished(int(deadline.remainingTime()));
        // Checked before it is taken: a flood costs no more than the cap.
        if (out.size() + process.bytesAvailable() > outputLimit) {
            tooLong = true;
            break;
        }
        out += process.readAllStandardOutput();
    }
    if (tooLong) {
        stopAll(process);
        return std::nullopt;
    }
    if (out.size() + process.bytesAvailable() > outputLimit)
        return std::nullopt;
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return Result{process.exitCode(), std::move(out)};
}

std::optional<QByteArray> output(const QString& path, const QStringList& arguments, std::chrono::milliseconds limit,
                                 qint64 outputLimit)
{
    auto result = run(path, arguments, limit, Errors::discard, outputLimit);
    if (!result || result->status != 0)
        return std::nullopt;
    return std::move(result->output);
}

QStringList lines(const QByteArray& output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tidora::ToolRunner
