/*
 * Checks how a tool is found, run and read back, using small shell scripts written into a test
 * home. Lookup prefers the given absolute path and falls back to the file name on PATH, which
 * PathVar swaps for the whole process and puts back when it goes out of scope. A run yields a
 * status and output, or nothing after a crash or timeout; the output shortcut also drops what a
 * non-zero exit printed.
 */
#include "platform/ToolRunner.h"

#include "support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tidora;
using namespace std::chrono_literals;

namespace {
// A shell script at `rel`, executable.
QString script(test::TestHome& home, const QString& rel, const QByteArray& body)
{
    // The first line names the interpreter, which lets the file be started directly as a program.
    const QString path = home.file(rel, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// PATH for the life of the object.
struct PathVar {
    // The initialiser reads the old value before the body overwrites it.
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
    // The file exists but lacks the execute permission, so lookup moves on to PATH.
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
    // exec replaces the shell with sleep, leaving one process to stop at the timeout.
    const QString hangs = script(home, QStringLiteral("hangs"), "echo started; exec sleep 600");
    // Far more than a pipe holds (64 KiB by default on Linux), so the script would block if its
    // output were read only after it ended.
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
