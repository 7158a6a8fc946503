// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ToolRunner.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace tidora;
using namespace std::chrono_literals;

namespace {
// A shell script at `rel`, executable.
QString script(test::TestHome& home, const QString& rel, const QByteArray& body)
{
    const QString path = home.file(rel, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Whether process `pid` has ended (gone, or dead and not yet reaped by whoever adopted it).
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// The process numbers a tool wrote, one a line.
QList<qint64> pidsIn(const QString& file)
{
    QFile f(file);
    QList<qint64> pids;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toLongLong();
    return pids;
}

qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(QByteArray(key) + ':')))
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// PATH for the life of the object.
struct PathVar {
    explicit PathVar(const QString& value) : old(qgetenv("PATH")) { qputenv("PATH", value.toUtf8()); }
    ~PathVar() { qputenv("PATH", old); }
    QByteArray old;
};
} // namespace

TEST(ToolRunner, AbsolutePathFirstThenPath)
{
    test::TestHome home;
    const QString onPath = script(home, QStringLiteral("bin/lister"), "echo path");
    const QString fixed = script(home, QStringLiteral("fixed/lister"), "echo fixed");
    home.file(QStringLiteral("plain/lister"), QByteArray("not executable"));
    PathVar path(home.path(QStringLiteral("bin")));

    EXPECT_EQ(ToolRunner::locate(fixed), fixed);
    EXPECT_EQ(ToolRunner::locate(QStringLiteral("/System/Library/missing/lister")), onPath);
    EXPECT_EQ(ToolRunner::locate(home.path(QStringLiteral("plain/lister"))), onPath);
    EXPECT_EQ(ToolRunner::locate(QStringLiteral("lister")), onPath);
    EXPECT_EQ(ToolRunner::locate(QStringLiteral("/usr/bin/no-such-tool-here")), std::nullopt);
    EXPECT_EQ(ToolRunner::output(QStringLiteral("/nowhere/lister"), {}), QByteArray("path\n"));
    EXPECT_EQ(ToolRunner::output(fixed, {}), QByteArray("fixed\n"));
}

// Arguments reach the tool as they are, never through a shell; only a clean exit gives output.
TEST(ToolRunner, OutcomesOfARun)
{
    test::TestHome home;
    const QString echo = script(home, QStringLiteral("echo-args"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done");
    const QString fails = script(home, QStringLiteral("fails"), "echo partial; echo oops >&2; exit 3");
    const QString crashes = script(home, QStringLiteral("crashes"), "echo partial; kill -SEGV $$");
    const QString hangs = script(home, QStringLiteral("hangs"), "echo started; exec sleep 600");
    const QString big = script(home, QStringLiteral("big"), "head -c 3000000 /dev/zero | tr '\\0' 'a'");

    const auto args = ToolRunner::run(echo, {QStringLiteral("a b"), QStringLiteral("$(id)"), QStringLiteral(";ls")});
    ASSERT_TRUE(args);
    EXPECT_EQ(args->status, 0);
    EXPECT_EQ(args->output, QByteArray("a b\n$(id)\n;ls\n"));

    const auto failed = ToolRunner::run(fails, {});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 3);
    EXPECT_EQ(failed->output, QByteArray("partial\n")); // standard error is not mixed in
    EXPECT_EQ(ToolRunner::output(fails, {}), std::nullopt);

    EXPECT_EQ(ToolRunner::run(crashes, {}), std::nullopt);
    EXPECT_EQ(ToolRunner::run(hangs, {}, 300ms), std::nullopt);
    EXPECT_EQ(ToolRunner::output(big, {})->size(), 3000000); // drained while it runs
}

TEST(ToolRunner, LinesDropEmptyOnesAndReplaceBadBytes)
{
    EXPECT_EQ(ToolRunner::lines("a\n\nb\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(ToolRunner::lines("x\xff y\n"), (QStringList{QStringLiteral("x\uFFFD y")}));
    EXPECT_TRUE(ToolRunner::lines("").isEmpty());
}

// A tool stopped for its time or its output is stopped with everything it started: nothing it left
// running may go on writing or waiting. The children here would run for ten minutes otherwise.
TEST(ToolRunner, AStoppedToolTakesItsChildrenAlong)
{
    test::TestHome home;
    const QString pids = home.path(QStringLiteral("pids"));
    const QString hangs = script(home, QStringLiteral("hangs-with-child"),
                                 "sleep 600 & echo $! >>\"$1\"; echo $$ >>\"$1\"; exec sleep 600");
    const QString floods = script(home, QStringLiteral("floods-with-child"),
                                  "sleep 600 & echo $! >>\"$1\"; echo $$ >>\"$1\"; exec cat /dev/zero");
    const struct {
        const char* what;
        QString tool;
    } cases[] = {{"outlives its time", hangs}, {"floods its output", floods}};
    for (const auto& c : cases) {
        QFile::remove(pids);
        EXPECT_EQ(ToolRunner::run(c.tool, {pids}, 500ms), std::nullopt) << c.what;
        const QList<qint64> started = pidsIn(pids);
        ASSERT_EQ(started.size(), 2) << c.what;
        for (const qint64 pid : started)
            EXPECT_TRUE(test::spinUntil([pid] { return ended(pid); }, 10000)) << c.what << ": " << pid << " still runs";
    }
}

// A tool that writes without end is stopped at the cap, and what it wrote costs no more memory than
// the cap; a tool that stays within a caller's own cap is read whole.
TEST(ToolRunner, OutputStopsAtTheCap)
{
    test::TestHome home;
    const QString floods = script(home, QStringLiteral("floods"), "exec cat /dev/zero");
    const QString writes = script(home, QStringLiteral("writes"), "head -c \"$1\" /dev/zero");

    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    const qint64 before = statusKb("VmRSS");
    EXPECT_EQ(ToolRunner::run(floods, {}), std::nullopt);
    // The address sanitizer keeps freed buffers aside and pads every one, so the peak says nothing there.
    if (peakReset && before > 0 && !kSanitized) {
        EXPECT_LT(statusKb("VmHWM") - before, 4 * ToolRunner::kOutputLimit / 1024);
    }

    EXPECT_EQ(ToolRunner::output(writes, {QStringLiteral("4096")}, ToolRunner::kTimeLimit, 4096)->size(), 4096);
    EXPECT_EQ(ToolRunner::output(writes, {QStringLiteral("4097")}, ToolRunner::kTimeLimit, 4096), std::nullopt);
}

// However many callers ask at once, no more tools run side by side than the machine has cores.
TEST(ToolRunner, NoMoreToolsAtOnceThanCores)
{
    test::TestHome home;
    const QString running = home.dir(QStringLiteral("running"));
    const QString release = home.path(QStringLiteral("release"));
    // Each run marks itself present until the test lets them all go.
    const QString waits = script(home, QStringLiteral("waits"),
                                 "touch \"$1/$$\"; while [ ! -e \"$2\" ]; do sleep 0.05; done; rm \"$1/$$\"");
    const int cores = QThread::idealThreadCount();
    EXPECT_EQ(ToolRunner::maxRunning(), std::max(1, cores));
    const int callers = ToolRunner::maxRunning() + 3;
    QThreadPool pool;
    pool.setMaxThreadCount(callers);
    QList<QFuture<std::optional<QByteArray>>> calls;
    for (int i = 0; i < callers; ++i)
        calls << QtConcurrent::run(&pool, [&] { return ToolRunner::output(waits, {running, release}); });

    const auto present = [&] { return QDir(running).entryList(QDir::Files).size(); };
    qsizetype most = 0;
    const auto watch = [&] {
        most = std::max(most, present());
        return most > ToolRunner::maxRunning();
    };
    EXPECT_TRUE(test::spinUntil([&] { return watch() || most == ToolRunner::maxRunning(); }));
    // A while longer: none of the waiting callers may start meanwhile.
    EXPECT_FALSE(test::spinUntil(watch, 500));
    EXPECT_EQ(most, ToolRunner::maxRunning());

    QFile(release).open(QIODevice::WriteOnly);
    pool.waitForDone();
    for (auto& call : calls)
        EXPECT_TRUE(call.result()) << "every caller has its turn";
    EXPECT_EQ(present(), 0);
}
