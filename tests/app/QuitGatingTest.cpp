// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "features/AppModel.h"

#include "ShellTest.h"
#include "core/Loc.h"
#include "support/ManualTicks.h"
#include "support/Spin.h"

#include <QApplication>
#include <QCoroTimer>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// A model published as the current one, as the application entry does, and a delegate whose
/// history barrier and ending are recorded instead of done, and whose polls wait for the test.
class QuitGatingTest : public test::ShellTest {
protected:
    QuitGatingTest() : delegate([this] { flushes.append(model.cleaningCount()); })
    {
        AppModel::setCurrent(&model);
        delegate.setEndAction([this] { ++ends; });
        delegate.setPause([this] { return polls.tick(); });
    }
    ~QuitGatingTest() override { AppModel::setCurrent(nullptr); }

    AppModel model;
    QList<qint64> flushes; // the cleaning count at each history barrier
    int ends = 0;
    test::ManualTicks polls;
    AppDelegate delegate;
};

} // namespace

TEST_F(QuitGatingTest, QuitWithNothingRunningEndsAtOnceAfterTheHistoryBarrier)
{
    bool proceeded = false;
    EXPECT_EQ(delegate.applicationShouldTerminate([&] { proceeded = true; }), AppDelegate::TerminateReply::now);
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_FALSE(proceeded) << "an immediate answer needs no callback";

    delegate.requestQuit();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(delegate.isQuitApproved());
}

TEST_F(QuitGatingTest, QuitDuringACleanUpWaitsForItAndItsHistory)
{
    model.setCleaningCount(1);
    bool proceeded = false;
    EXPECT_EQ(delegate.applicationShouldTerminate([&] { proceeded = true; }), AppDelegate::TerminateReply::later);
    EXPECT_TRUE(delegate.isQuitPending());
    EXPECT_EQ(delegate.applicationShouldTerminate([] {}), AppDelegate::TerminateReply::later)
        << "a second request joins the pending one";

    polls.advance(3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(proceeded) << "still running after several polls";
    EXPECT_TRUE(flushes.isEmpty()) << "the history barrier comes after the clean-up";

    model.setCleaningCount(0);
    polls.advance();
    EXPECT_EQ(polls.waiting(), 0U) << "the first poll after the end stops polling";
    ASSERT_TRUE(test::spinUntil([&] { return proceeded; }));
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_FALSE(delegate.isQuitPending());
}

TEST_F(QuitGatingTest, ClosingTheWindowDuringACleanUpIsDeferredAndThenCompletes)
{
    Loc loc;
    MainWindow window(model, delegate, &loc, false);
    delegate.setEndAction([&] {
        ++ends;
        window.close();
    });
    window.show();
    model.setCleaningCount(2);

    window.close();
    EXPECT_TRUE(window.isVisible()) << "the close waits";
    EXPECT_TRUE(delegate.isQuitPending());
    polls.advance(2);
    model.setCleaningCount(1);
    polls.advance(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << "one of two clean-ups is still running";
    EXPECT_EQ(ends, 0);

    model.setCleaningCount(0);
    polls.advance();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(flushes, QList<qint64>{0});
}

TEST_F(QuitGatingTest, TheApplicationsQuitEventIsHeldBackDuringACleanUp)
{
    delegate.install();
    model.setCleaningCount(1);

    QEvent quit(QEvent::Quit);
    EXPECT_TRUE(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit)) << "held back";
    EXPECT_TRUE(delegate.isQuitPending());
    EXPECT_EQ(ends, 0);

    model.setCleaningCount(0);
    polls.advance();
    ASSERT_TRUE(test::spinUntil([&] { return ends == 1; })) << "ended once allowed";
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_TRUE(delegate.isQuitApproved());
}

TEST(QuitGating, ApplicationQuitDuringACleanUpEndsTheEventLoopOnlyAfterIt)
{
    // The real path: Qt's quit request, the application's own event loop, the default ending.
    test::TestHome home;
    AppModel model;
    AppModel::setCurrent(&model);
    QList<qint64> flushes;
    AppDelegate delegate([&] { flushes.append(model.cleaningCount()); });
    // Real waits between polls, counted.
    int polls = 0;
    delegate.setPause([&polls]() -> QCoro::Task<> {
        ++polls;
        co_await QCoro::sleepFor(std::chrono::milliseconds(AppDelegate::kPollMs));
    });
    delegate.install();
    model.setCleaningCount(1);

    bool runningWhenFinished = false;
    int pollsWhenFinished = -1;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QTimer::singleShot(500, qApp, [&] {
        runningWhenFinished = true;
        pollsWhenFinished = polls;
        model.setCleaningCount(0);
    });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(7); }); // never hang the test
    const int code = QApplication::exec();

    EXPECT_EQ(code, 0) << "ended by the gated quit, not by the time limit";
    EXPECT_TRUE(runningWhenFinished) << "the loop ran on while the clean-up did";
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_EQ(polls, pollsWhenFinished) << "the poll under way when it ended was the last";
    AppModel::setCurrent(nullptr);
}
