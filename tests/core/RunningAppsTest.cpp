#include "platform/RunningApps.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

// A fake /proc: each pid folder holds an `exe` link, as the kernel shows it.
TEST(RunningApps, SnapshotFindsBundledExecutables)
{
    test::TestHome home;
    const QString app = home.app(QStringLiteral("Applications/Notes Pro.app"), QStringLiteral("com.example.Notes"));
    const QString noId = home.dir(QStringLiteral("Applications/Broken.app/Contents/MacOS"));
    home.symlink(QStringLiteral("proc/101/exe"), app + QStringLiteral("/Contents/MacOS/Notes Pro"));
    home.symlink(QStringLiteral("proc/102/exe"), app + QStringLiteral("/Contents/MacOS/helper"));
    home.symlink(QStringLiteral("proc/103/exe"), QStringLiteral("/usr/bin/bash"));
    home.symlink(QStringLiteral("proc/104/exe"), noId + QStringLiteral("/Broken"));
    home.dir(QStringLiteral("proc/self"));
    home.dir(QStringLiteral("proc/105")); // a process whose link cannot be read

    const RunningApps running = RunningApps::snapshot(home.path(QStringLiteral("proc")));
    // The bundle's two processes and the plain program; the bundle without an identifier is no one's.
    ASSERT_EQ(running.apps().size(), 3);
    EXPECT_TRUE(running.isRunning(QStringLiteral("com.example.notes")));
    EXPECT_FALSE(running.isRunning(QStringLiteral("com.example.other")));
    EXPECT_EQ(running.withBundleId(QStringLiteral("com.example.Notes")).size(), 2);
    EXPECT_EQ(running.bundleIds(), QSet<QString>{QStringLiteral("com.example.notes")});
    EXPECT_EQ(running.apps().first().bundlePath, app);
}

TEST(RunningApps, RealProcReadsWithoutError)
{
    // No bundles run on a test machine; the point is that reading the real table is harmless.
    const RunningApps running = RunningApps::snapshot();
    EXPECT_FALSE(running.isRunning(QStringLiteral("com.example.none")));
}
