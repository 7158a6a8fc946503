// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FirstRunGuide.h"
#include "core/AppPaths.h"
#include "features/settings/AccessStore.h"

#include "support/Spin.h"
#include "support/TestHome.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace tidora;

namespace {
const QString kShown = QStringLiteral("fullAccessGuideShown");

bool shownFlag()
{
    return AppPaths::defaults()->value(kShown, false).toBool();
}

// Runs the event loop until a timer of `delayMs` started now has fired: by then one the guide
// started earlier with the same delay has had its turn.
void passTimer(int delayMs)
{
    bool fired = false;
    QObject witness;
    QTimer::singleShot(delayMs, Qt::PreciseTimer, &witness, [&fired] { fired = true; });
    ASSERT_TRUE(test::spinUntil([&] { return fired; }));
}
} // namespace

TEST(FirstRunGuide, OpensOnceWithoutAccessAfterTheDelay)
{
    test::TestHome home;
    AccessStore access([] { return false; });
    QObject context;

    FirstRunGuide::apply(access, &context, 300);
    EXPECT_TRUE(shownFlag()) << "remembered before the guide opens";
    EXPECT_FALSE(access.showGuide()) << "not at once: after its delay";
    ASSERT_TRUE(test::spinUntil([&] { return access.showGuide(); }));

    // A later run: the guide stays shut although access is still missing.
    access.setShowGuide(false);
    FirstRunGuide::apply(access, &context, 0);
    passTimer(0);
    EXPECT_FALSE(access.showGuide());
}

TEST(FirstRunGuide, WithAccessLeavesTheSettingAlone)
{
    test::TestHome home;
    bool granted = false;
    AccessStore access([&] { return granted; });
    granted = true; // granted meanwhile: the rule probes again first
    QObject context;
    FirstRunGuide::apply(access, &context, 0);
    passTimer(0);
    EXPECT_FALSE(access.showGuide());
    EXPECT_FALSE(AppPaths::defaults()->contains(kShown));
}

TEST(FirstRunGuide, NothingOpensWhenTheWindowIsGoneBeforeTheDelay)
{
    test::TestHome home;
    AccessStore access([] { return false; });
    auto context = std::make_unique<QObject>();
    FirstRunGuide::apply(access, context.get(), 50);
    context.reset();
    passTimer(50);
    EXPECT_FALSE(access.showGuide());
}
