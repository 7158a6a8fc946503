// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Background.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
QCoro::Task<int> addOnPool(int a, int b, QThread** resumedOn)
{
    const int r = co_await Background::run([a, b] {
        QThread::msleep(20);
        return a + b;
    });
    *resumedOn = QThread::currentThread();
    co_return r;
}
} // namespace

TEST(Background, TwoRunsBothCompleteAndResumeOnTheMainThread)
{
    QThread* t1 = nullptr;
    QThread* t2 = nullptr;
    auto first = addOnPool(1, 2, &t1);
    auto second = addOnPool(10, 20, &t2);
    EXPECT_EQ(QCoro::waitFor(std::move(first)), 3);
    EXPECT_EQ(QCoro::waitFor(std::move(second)), 30);
    EXPECT_EQ(t1, QThread::currentThread());
    EXPECT_EQ(t2, QThread::currentThread());
}

TEST(Background, LongWorkKeepsTheMainLoopTurning)
{
    std::atomic<bool> release{false};
    auto future = Background::run([&release] {
        while (!release)
            QThread::msleep(1);
        return 7;
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (++ticks == 5)
            release = true;
    });
    timer.start(5);
    ASSERT_TRUE(test::spinUntil([&] { return future.isFinished(); }));
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(future.result(), 7);
}

TEST(Background, SizeRequestsRunOneAfterAnother)
{
    test::TestHome home;
    QList<QFuture<qint64>> futures;
    for (int i = 0; i < 10; ++i)
        futures << Background::size(home.file(QStringLiteral("f%1").arg(i), 8192));
    // A single-thread pool is what makes the requests strictly sequential.
    EXPECT_EQ(Background::sizePool()->maxThreadCount(), 1);
    for (auto& f : futures) {
        f.waitForFinished();
        EXPECT_EQ(f.result(), 8192);
    }
}

// Work on the pool runs at a lower share of the processor than the window's thread, which keeps
// its own, also when it runs the work itself.
TEST(Background, PoolWorkYieldsToTheWindowThread)
{
    const auto niceness = [] {
        errno = 0;
        return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    };
    const int window = niceness();
    // Waited for, not asked for its result: a blocking wait may run the work on the waiting thread.
    QFuture<int> onPool = Background::run(niceness);
    ASSERT_TRUE(test::spinUntil([&] { return onPool.isFinished(); }));
    EXPECT_GT(onPool.result(), window);
    Background::yieldToWindow();
    EXPECT_EQ(niceness(), window);
}
