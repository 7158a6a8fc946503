// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RoundTrip.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;

// Random trees of awkward names, links and hard links go to the Trash and come back through the
// history unchanged. Four blocks of seeds so the runner can spread them; `tidora-bench restore-soak`
// runs many more.
class RestoreRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RestoreRoundTrip, TreesComeBackAsTheyWere)
{
    constexpr int seedsPerBlock = 75;
    test::TestHome home;
    const QString work = home.dir(QStringLiteral("work"));
    int entries = 0;
    for (int i = 0; i < seedsPerBlock; ++i) {
        const quint32 seed = quint32(GetParam() * seedsPerBlock + i + 1);
        const test::RoundTrip::Outcome outcome = test::RoundTrip::run(work, seed);
        ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
        entries += outcome.entries;
    }
    EXPECT_GT(entries, seedsPerBlock * 5) << "the trees are not trivial";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestoreRoundTrip, ::testing::Range(0, 4));
