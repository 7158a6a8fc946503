#include "platform/ToolRunner.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace tidora::ToolRunner {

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
                          Errors errors)
{
    const auto program = locate(path);
    if (!program)
        return std::nullopt;
    QProcess process;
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
        out += process.readAllStandardOutput();
        if (out.size() > kOutputLimit) {
            tooLong = true;
            break;
        }
    }
    if (tooLong) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return Result{process.exitCode(), std::move(out)};
}

std::optional<QByteArray> output(const QString& path, const QStringList& arguments, std::chrono::milliseconds limit)
{
    auto result = run(path, arguments, limit);
    if (!result || result->status != 0)
        return std::nullopt;
    return std::move(result->output);
}

QStringList lines(const QByteArray& output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tidora::ToolRunner
