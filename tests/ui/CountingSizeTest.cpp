// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/Fmt.h"
#include "support/Spin.h"
#include "ui/CountingSize.h"
#include "ui/Fonts.h"

#include <cmath>
#include <limits>

using namespace tidora;

TEST(CountingSize, ClampsEveryDoubleToAWholeByteCount)
{
    // As a double this rounds up to 2^63, one more than a qint64 holds, so a plain comparison with
    // it does not protect the cast.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        qint64 bytes;
    };
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these must be
    // caught before the cast. Fractions are cut, not rounded: 1536.9 gives 1536. The two values
    // around 2^63 are neighbouring doubles, 1024 apart.
    const QList<Case> cases{{-5, 0},
                            {-inf, 0},
                            {std::nan(""), 0},
                            {0, 0},
                            {1536.9, 1536},
                            {10e9, 10'000'000'000},
                            {9223372036854774784.0, 9223372036854774784}, // the largest double below 2^63
                            {9223372036854775808.0, max},                 // 2^63 itself
                            {1e19, max},
                            {inf, max},
                            {std::numeric_limits<double>::max(), max}};
    for (const Case& c : cases)
        EXPECT_EQ(CountingSize::clampedBytes(c.value), c.bytes) << c.value;
}

TEST(CountingSize, TextIsTheFormattedClampedSize)
{
    EXPECT_EQ(CountingSize::text(-5), Fmt::size(0));
    EXPECT_EQ(CountingSize::text(1536.9), Fmt::size(1536));
    EXPECT_EQ(CountingSize::text(std::numeric_limits<double>::infinity()),
              Fmt::size(std::numeric_limits<qint64>::max()));
}

class CountingSizeView : public tidora::test::UiTest {};

TEST_F(CountingSizeView, RollsThroughIntermediateValues)
{
    Motion::setEnabled(true);
    CountingSize view(10e9, Fonts::system(20));
    QStringList seen;
    view.animateTo(2e9, Spring{0.2, 1.0});
    // Each turn notes the text only if it differs from the last one. The wait ends on exact
    // equality, so the spring has to land on 2e9 itself and not merely close to it.
    ASSERT_TRUE(tidora::test::spinUntil([&] {
        const QString t = CountingSize::text(view.value());
        if (seen.isEmpty() || seen.last() != t)
            seen << t;
        return view.value() == 2e9;
    }));
    EXPECT_EQ(seen.last(), Fmt::size(2'000'000'000));
    // Two entries could be just the first and the last figure; a third proves that something
    // between them was shown.
    EXPECT_GT(seen.size(), 2) << "no intermediate figure was shown";
}
