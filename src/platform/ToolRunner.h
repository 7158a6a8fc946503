#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace tidora {

/// Runs the command-line tools of other products (lsregister, pluginkit, mdfind, tmutil, …): an
/// argument list, never a shell; standard input and error on the null device; a time limit. A tool
/// that is absent, cannot start, crashes, outlives its limit or floods its output gives no result,
/// never a partial one. Blocking: call it from the background pool, never the main thread.
namespace ToolRunner {

inline constexpr std::chrono::milliseconds kTimeLimit{30000};
/// More output than any listing these tools make; past it the tool is stopped.
inline constexpr qint64 kOutputLimit = 512LL * 1024 * 1024;

/// Where the tool's standard error goes: away, or into the output as it comes.
enum class Errors { discard, merged };

struct Result {
    int status = 0;    ///< the exit status
    QByteArray output; ///< everything written to standard output (and error, when merged)
};

/// `path` when an executable file is there, else the program of that file name on PATH (read now);
/// nothing when neither exists.
std::optional<QString> locate(const QString& path);
/// Whether a file is at `path` or of that file name on PATH, whether or not it can be run: a tool
/// that is there but not runnable is broken, not absent.
bool present(const QString& path);

/// Runs the located tool and waits for it to exit.
std::optional<Result> run(const QString& path, const QStringList& arguments,
                          std::chrono::milliseconds limit = kTimeLimit, Errors errors = Errors::discard);
/// The output of a run that exited with status 0; nothing for any other outcome.
std::optional<QByteArray> output(const QString& path, const QStringList& arguments,
                                 std::chrono::milliseconds limit = kTimeLimit);

/// Output as text lines: UTF-8 with invalid sequences replaced, split at "\n", empty lines dropped.
QStringList lines(const QByteArray& output);

} // namespace ToolRunner

} // namespace tidora
