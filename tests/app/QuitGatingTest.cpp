#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "features/AppModel.h"

#include "ShellTest.h"
#include "core/Loc.h"
#include "support/Spin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

/// A model published as the current one, as the application entry does, and a delegate whose
/// history barrier and ending are recorded instead of done.
class QuitGatingTest : public test::ShellTest {
protected:
    QuitGatingTest() : delegate([this] { flushes.append(model.cleaningCount()); })
    {
        AppModel::setCurrent(&model);
        delegate.setEndAction([this] { ++ends; });
        clock.start();
    }
    ~QuitGatingTest() override { AppModel::setCurrent(nullptr); }

    AppModel model;
    QList<qint64> flushes; // the cleaning count at each history barrier
    int ends = 0;
    QElapsedTimer clock;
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

    test::spinUntil([] { return false; }, 700);
    EXPECT_FALSE(proceeded) << "still running after several polls";
    EXPECT_TRUE(flushes.isEmpty()) << "the history barrier comes after the clean-up";

    model.setCleaningCount(0);
    const qint64 finishedAt = clock.elapsed();
    ASSERT_TRUE(test::spinUntil([&] { return proceeded; }, 2000));
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_LE(clock.elapsed() - finishedAt, 2 * AppDelegate::kPollMs + 100) << "within one poll of the end";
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
    test::spinUntil([] { return false; }, 500);
    model.setCleaningCount(1);
    test::spinUntil([] { return false; }, 500);
    EXPECT_TRUE(window.isVisible()) << "one of two clean-ups is still running";
    EXPECT_EQ(ends, 0);

    model.setCleaningCount(0);
    ASSERT_TRUE(test::spinUntil([&] { return !window.isVisible(); }, 2000));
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
    ASSERT_TRUE(test::spinUntil([&] { return ends == 1; }, 2000)) << "ended once allowed";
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
    delegate.install();
    model.setCleaningCount(1);

    bool runningWhenFinished = false;
    QElapsedTimer clock;
    clock.start();
    qint64 finishedAt = 0;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QTimer::singleShot(500, qApp, [&] {
        runningWhenFinished = true;
        finishedAt = clock.elapsed();
        model.setCleaningCount(0);
    });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); }); // never hang the test
    const int code = QApplication::exec();

    EXPECT_EQ(code, 0) << "ended by the gated quit, not by the time limit";
    EXPECT_TRUE(runningWhenFinished) << "the loop ran on while the clean-up did";
    EXPECT_EQ(flushes, QList<qint64>{0});
    EXPECT_LE(clock.elapsed() - finishedAt, 2 * AppDelegate::kPollMs + 100);
    AppModel::setCurrent(nullptr);
}
