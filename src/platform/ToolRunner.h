// SPDX-License-Identifier: GPL-3.0-or-later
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
/// never a partial one. Each tool starts in a session of its own, and a stopped tool is stopped with
/// everything it started. At most as many tools run at once as the machine has cores; a call waits
/// for its turn before its time limit starts. Blocking: call it from the background pool, never the
/// main thread.
namespace ToolRunner {

inline constexpr std::chrono::milliseconds kTimeLimit{30000};
/// More output than the listings these tools make (a few hundred kilobytes at most); past it the
/// tool is stopped. A caller that reads a bigger listing passes its own cap.
inline constexpr qint64 kOutputLimit = 8LL * 1024 * 1024;

/// How many tools may run at once: the machine's cores.
int maxRunning();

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

/// Runs the located tool and waits for it to exit. More than `outputLimit` bytes of output stop it.
std::optional<Result> run(const QString& path, const QStringList& arguments,
                          std::chrono::milliseconds limit = kTimeLimit, Errors errors = Errors::discard,
                          qint64 outputLimit = kOutputLimit);
/// The output of a run that exited with status 0; nothing for any other outcome.
std::optional<QByteArray> output(const QString& path, const QStringList& arguments,
                                 std::chrono::milliseconds limit = kTimeLimit, qint64 outputLimit = kOutputLimit);

/// Output as text lines: UTF-8 with invalid sequences replaced, split at "\n", empty lines dropped.
QStringList lines(const QByteArray& output);

} // namespace ToolRunner

} // namespace tidora
