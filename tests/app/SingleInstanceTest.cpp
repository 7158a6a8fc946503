#include "app/SingleInstance.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tidora;

TEST(SingleInstance, SecondStartIsRefusedAndBringsTheFirstForward)
{
    test::TestHome home;
    SingleInstance first;
    ASSERT_TRUE(first.acquire());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.contacted());
    EXPECT_TRUE(test::spinUntil([&] { return asked.count() == 1; }));
}

TEST(SingleInstance, LockIsFreeAgainOnceTheHolderIsGone)
{
    test::TestHome home;
    {
        SingleInstance first;
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next;
    EXPECT_TRUE(next.acquire());
}

TEST(SingleInstance, LockLeftByAnEndedProcessIsTakenOver)
{
    test::TestHome home;
    SingleInstance probe;
    // A lock file naming a process that no longer exists, as a crash leaves it.
    home.file(QDir(home.root()).relativeFilePath(probe.lockPath()),
              QByteArray("999999999\nTidora\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(probe.acquire());
}
