// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeSort.h"
#include "features/largefiles/SizeThreshold.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Builds a file from its sort keys alone. The optional arguments run last use, date added, owner,
// and one left out leaves that field untouched, so a case can tell "never used" apart from an old
// date. Times are seconds since the epoch.
LargeFile sortable(const char* name, qint64 size, std::optional<qint64> used = std::nullopt,
                   std::optional<qint64> added = std::nullopt, std::optional<QString> owner = std::nullopt)
{
    LargeFile f;
    f.url = QStringLiteral("/h/") + QString::fromUtf8(name);
    f.size = size;
    if (used)
        f.lastUsed = QDateTime::fromSecsSinceEpoch(*used);
    if (added)
        f.added = QDateTime::fromSecsSinceEpoch(*added);
    f.created = QDateTime::fromSecsSinceEpoch(1); // plays no part in any order
    f.owner = std::move(owner);
    return f;
}

// Joins the names into one string such as "b e a c d", so a single comparison checks both the
// order and that no file was lost or repeated.
QString sortedNames(const QList<LargeFile>& files)
{
    QStringList n;
    for (const LargeFile& f : files)
        n << f.name();
    return n.join(QLatin1Char(' '));
}

} // namespace

TEST(LargeSort, StableOrders)
{
    // The sizes tie in pairs, a with c at 700 and b with e at 900, so an unstable sort can show.
    // File d carries both dates, used at 100 and added at 900000, to prove that last use wins over
    // date added.
    const QList<LargeFile> files{
        sortable("a", 700, 500),         sortable("b", 900, std::nullopt, 300), sortable("c", 700, std::nullopt),
        sortable("d", 600, 100, 900000), sortable("e", 900, std::nullopt),
    };
    struct Case {
        LargeSort sort;
        const char* order;
    };
    // In the smallest order the ties stay a c and b e, so it is not the largest order reversed,
    // which would give d c a e b. In the unused order c and e have no date, then come d at 100, b
    // at 300 by its date added, and a at 500.
    const Case cases[] = {
        {LargeSort::largest, "b e a c d"},
        {LargeSort::smallest, "d a c b e"},
        // No last use and no date added: the distant past, first, in store order.
        {LargeSort::unused, "c e d b a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortedNames(LargeSorts::sorted(files, c.sort)), QString::fromUtf8(c.order))
            << LargeSorts::rawValue(c.sort).toStdString();
}

TEST(LargeSort, OwnerGroupsBySumThenFirstOccurrence)
{
    // The sums are Xcode 100 + 400 + 400 = 900, Mail 300 + 200 = 500, no owner 500 and Slack 50.
    // The owners are interleaved, so grouping has to gather files that are not neighbours.
    const QList<LargeFile> owned{
        sortable("x1", 100, {}, {}, QStringLiteral("Xcode")),
        sortable("m1", 300, {}, {}, QStringLiteral("Mail")),
        sortable("x2", 400, {}, {}, QStringLiteral("Xcode")),
        sortable("m2", 200, {}, {}, QStringLiteral("Mail")),
        sortable("n1", 500, {}, {}, std::nullopt),
        sortable("x3", 400, {}, {}, QStringLiteral("Xcode")),
        sortable("s1", 50, {}, {}, QStringLiteral("Slack")),
    };
    const QList<OwnerGroup> groups = LargeSorts::ownerGroups(owned);
    // Stops the test on a wrong count, since the checks below index up to groups[3].
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].owner, QStringLiteral("Xcode"));
    EXPECT_EQ(groups[0].total, 900);
    EXPECT_EQ(sortedNames(groups[0].files), QStringLiteral("x2 x3 x1")) << "largest first, equal sizes in list order";
    // Mail and the ownerless group both hold 500: Mail's owner occurs first.
    EXPECT_EQ(groups[1].owner, QStringLiteral("Mail"));
    EXPECT_EQ(groups[2].owner, QString());
    EXPECT_EQ(groups[2].total, 500);
    EXPECT_EQ(groups[3].owner, QStringLiteral("Slack"));
    EXPECT_TRUE(LargeSorts::ownerGroups({}).isEmpty());
}

TEST(LargeSort, RawValues)
{
    // Walks allCases, so a sort added there is checked for the round trip without a change here.
    for (LargeSort s : LargeSorts::allCases)
        EXPECT_EQ(LargeSorts::fromRaw(LargeSorts::rawValue(s)), s);
    // Matching is case-sensitive, and an unknown or empty value gives nullopt, not a default sort.
    EXPECT_EQ(LargeSorts::fromRaw(QStringLiteral("Largest")), std::nullopt);
    EXPECT_EQ(LargeSorts::fromRaw(QString()), std::nullopt);

    EXPECT_EQ(SizeThresholds::fromRaw(500'000'000), SizeThreshold::half);
    EXPECT_EQ(SizeThresholds::fromRaw(1'000'000'000), SizeThreshold::one);
    // This value does not fit in 32 bits, so the raw size has to stay 64-bit all the way through.
    EXPECT_EQ(SizeThresholds::fromRaw(5'000'000'000), SizeThreshold::five);
    // One byte below the smallest value checked above: a raw size must match exactly and is not
    // rounded to a near threshold.
    EXPECT_EQ(SizeThresholds::fromRaw(499'999'999), std::nullopt);
    EXPECT_EQ(SizeThresholds::fromRaw(0), std::nullopt);
}
