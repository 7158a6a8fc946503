// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Background.h"

#include "support/ChildProcess.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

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

namespace {
int threadNice()
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}
} // namespace

// Work on the pool runs at a lower share of the processor than the window's thread, which keeps
// its own, also when it runs the work itself.
TEST(Background, PoolWorkYieldsToTheWindowThread)
{
    const int window = threadNice();
    // Waited for, not asked for its result: a blocking wait may run the work on the waiting thread.
    QFuture<int> onPool = Background::run(threadNice);
    ASSERT_TRUE(test::spinUntil([&] { return onPool.isFinished(); }));
    EXPECT_EQ(onPool.result(), std::min(window + 5, 19));
    Background::yieldToWindow();
    EXPECT_EQ(threadNice(), window);
}

namespace {
// In a process of its own, whose nice values are its to change: for each value given, the window's
// thread takes it and a piece of pool work reports its own ("window W pool P", or "window W refused"
// when an ordinary user may not go back down to it).
int poolNiceBelowWindow(const QStringList& args)
{
    QTextStream out(stderr);
    for (const QString& arg : args) {
        const int window = arg.toInt();
        if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), window) != 0) {
            out << "window " << window << " refused\n";
            continue;
        }
        QFuture<int> onPool = Background::run(threadNice);
        // Not a blocking wait, which may run the work on this thread.
        if (!test::spinUntil([&] { return onPool.isFinished(); }))
            return 1;
        out << "window " << window << " pool " << onPool.result() << "\n";
    }
    return 0;
}
const test::ChildRegistration poolNice("pool-nice-below-window", &poolNiceBelowWindow);
} // namespace

// Whatever nice value the window's thread has (started under `nice -n 19`, or reniced while it runs),
// pool work runs five below it, never past the lowest share and never above the window. The pool's
// threads are reused from row to row, so each row also shows a worker following the window.
TEST(Background, PoolWorkStaysBelowTheWindowWhateverItsNiceValue)
{
    const struct {
        int window;
        int pool;
    } cases[] = {{-5, 0}, {0, 5}, {7, 12}, {14, 19}, {17, 19}, {19, 19}, {3, 8}};
    QStringList args;
    for (const auto& c : cases)
        args << QString::number(c.window);
    QString report;
    ASSERT_EQ(test::runChild("pool-nice-below-window", args, false, &report), 0) << report.toStdString();
    const QRegularExpression line(QStringLiteral("^window (-?\\d+) (?:pool (-?\\d+)|refused)$"),
                                  QRegularExpression::MultilineOption);
    int checked = 0;
    auto match = line.globalMatch(report);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(match.hasNext()) << report.toStdString();
        const auto m = match.next();
        ASSERT_EQ(m.captured(1).toInt(), c.window);
        // Lowering a nice value takes privilege (CAP_SYS_NICE); going up from where it started never does.
        if (m.captured(2).isEmpty())
            continue;
        EXPECT_EQ(m.captured(2).toInt(), c.pool);
        ++checked;
    }
    // The lowest share is always within reach, so at least the cap is checked.
    EXPECT_GE(checked, 1);
}
