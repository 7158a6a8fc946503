// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"
#include "OffscreenScreens.h"
#include "core/Localization.h"
#ifdef TIDORA_TEST_WIDGETS
#include "features/leftovers/OfflineApps.h"
#include "ui/AppStyle.h"

#include <QApplication>
using TestApplication = QApplication;
#else
// The core tests link no widgets: they must not need them.
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Brief output leaves out the seed of a shuffled run: it is what repeats the order of a failure.
class ShuffleSeed : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& unit, int) override
    {
        std::printf("Shuffled: repeat this order with --gtest_shuffle --gtest_random_seed=%d\n", unit.random_seed());
        std::fflush(stdout);
    }
};

// Each test starts from what a fresh process holds, whatever the one before it left: the interface
// in Korean (a test's own Loc changes the shared tables) and no kept answer of an outside tool.
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        tidora::LocTables::shared().install(QStringLiteral("ko"), {});
        tidora::LocState::set(QStringLiteral("ko"));
#ifdef TIDORA_TEST_WIDGETS
        tidora::OfflineApps::shared().forget();
#endif
    }
};
} // namespace

// Every test binary runs on the offscreen platform so widgets render without a display. A child keeps
// the offscreen screens its parent handed it: one run as another user may not reach the checkout's.
int main(int argc, char** argv)
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tidora::test::useOffscreenScreens();
    qputenv("TIDORA_UNDER_TEST", "1");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // Qt wants the runtime folder private to the user.
        const QByteArray runtime = TIDORA_TEST_ROOT "/runtime";
        ::mkdir(runtime.constData(), 0700);
        ::chmod(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Tidora"));
#ifdef TIDORA_TEST_WIDGETS
    tidora::AppStyle::apply(app);
#endif
    if (const auto status = tidora::test::runChildIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    if (GTEST_FLAG_GET(shuffle))
        ::testing::UnitTest::GetInstance()->listeners().Append(new ShuffleSeed);
    return RUN_ALL_TESTS();
}
