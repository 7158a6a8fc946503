// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/OverviewFigures.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Rows are filled by position: the storage and three byte counts go in, and the rest is what must
// come out. A field added in the middle shifts every value after it.
struct RingCase {
    const char* name;
    StorageInfo storage;
    qint64 safe, finalCut, trash;
    // Expected shares and percentage.
    double cleanable, trashShare, other;
    // Total less free less what is kept back: 1000 - 300 - 50 = 650 in the reserved row, and 0
    // where free exceeds total.
    qint64 used;
    int percent;
    bool low;
};

} // namespace

TEST(OverviewFigures, RingSharesPercentageAndLowSpace)
{
    const RingCase cases[] = {
        {"ordinary", {1000, 400}, 50, 30, 20, 80, 20, 500, 600, 60, false},
        {"exactly a tenth free: no warning", {1000, 100}, 0, 0, 0, 0, 0, 900, 900, 90, false},
        {"just under a tenth free", {1000, 99}, 0, 0, 0, 0, 0, 901, 901, 90, true},
        {"capacities unreadable", {0, 0}, 10, 10, 10, 0, 0, 0, 0, 0, false},
        {"more free than total", {100, 150}, 5, 0, 5, 0, 0, 0, 0, 0, false},
        {"reclaimable above used fills the used share", {1000, 900}, 80, 70, 40, 100, 0, 0, 100, 10, false},
        {"Trash above what is left after cleanable", {1000, 800}, 150, 0, 500, 150, 50, 0, 200, 20, false},
        {"12.5 % shows as 13", {1000, 875}, 0, 0, 0, 0, 0, 125, 125, 13, false},
        {"0.5 % rounds away from zero", {1000, 995}, 0, 0, 0, 0, 0, 5, 5, 1, false},
        // 50 kept back for the superuser: used is 650 and the share is of 650 + 300, as df shows it.
        {"reserved blocks are neither used nor free", {1000, 300, 50}, 100, 0, 50, 100, 50, 500, 650, 68, false},
        {"a full disk with its reserve left is 100 %", {1000, 0, 50}, 0, 0, 0, 0, 0, 950, 950, 100, true},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OverviewFigures f = OverviewFigures::of(c.storage, c.safe, c.finalCut, c.trash);
        // A total of 0 must give a base of 1, so dividing by the base stays defined.
        EXPECT_EQ(f.base, std::max<qint64>(c.storage.total, 1));
        EXPECT_EQ(f.used, c.used);
        // This sum is not capped, while the cleanable share is: 80 + 70 stays 150 here, but fills
        // only the 100 used.
        EXPECT_EQ(f.reclaimable, c.safe + c.finalCut);
        EXPECT_DOUBLE_EQ(f.cleanable, c.cleanable);
        EXPECT_DOUBLE_EQ(f.trash, c.trashShare);
        EXPECT_DOUBLE_EQ(f.other, c.other);
        // Cleanable is served first, then the Trash, then the rest, so the shares cannot overrun
        // the used part.
        EXPECT_LE(f.cleanable + f.trash + f.other, double(f.used));
        EXPECT_EQ(f.percent, c.percent);
        EXPECT_EQ(OverviewFigures::lowSpace(c.storage), c.low);
    }
}
