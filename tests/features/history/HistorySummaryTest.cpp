// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistorySummary.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks the sums, counts and status that HistorySummary derives from a list of clean-ups. The
// dates are fixed and the number of restorable files comes from a function the test supplies, so
// neither a history file nor a Trash is involved. One test mixes entries around the edges of the
// month, the other covers an empty history and one that was put back entirely.
HistoryEntry cleanUpOn(const QDateTime& date, QList<qint64> sizes, bool restored = false)
{
    HistoryEntry e;
    e.id = QUuid::createUuid();
    e.date = date;
    for (qint64 s : sizes)
        e.files << TrashedFile{QStringLiteral("/a"), QStringLiteral("/b"), s, std::nullopt, std::nullopt};
    e.restored = restored;
    return e;
}

// Noon by default keeps a date clear of the day's edges; hour 0 is given where the first moment of
// a month matters.
QDateTime local(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

} // namespace

TEST(HistorySummary, TilesCountThisMonthWhatCanComeBackAndEverythingSoFar)
{
    const QDateTime now = local(2025, 3, 15);
    // Newest first, as the store keeps them.
    QList<HistoryEntry> entries{
        cleanUpOn(local(2025, 3, 14), {100, 50}),                     // this month, restorable
        cleanUpOn(local(2025, 3, 1, 0), {1000}, true),                // this month, but restored
        cleanUpOn(QDateTime(QDate(2025, 2, 28), QTime(23, 59)), {7}), // last day of the previous month
        cleanUpOn(local(2024, 3, 20), {30}),                          // same month, another year
        cleanUpOn(local(2024, 1, 2), {0, 5}),                         // oldest
    };
    // A restorable count is taken at its word, also for files put back one by one.
    entries[0].files[1].restored = true;
    // Entries not listed here read as 0, the hash's default.
    QHash<QUuid, int> counts{{entries[0].id, 1}, {entries[3].id, 1}};
    const auto count = [&](const HistoryEntry& e) { return e.restored ? 0 : counts.value(e.id); };

    const HistorySummary s = HistorySummary::of(entries, count, now);
    // 100 + 50. The 1000 is left out because that entry was put back, and March of the year before
    // does not count.
    EXPECT_EQ(s.thisMonth, 150);
    EXPECT_EQ(s.thisMonthCount, 1);
    // Each entry with a count above 0 adds its whole size, so the first gives 150 although only
    // one of its two files is counted.
    EXPECT_EQ(s.restorable, 150 + 30);
    EXPECT_EQ(s.soFar, 150 + 7 + 30 + 5);
    EXPECT_EQ(s.since, local(2024, 1, 2));

    EXPECT_EQ(HistorySummary::status(entries[0], 1), HistorySummary::Status::inTrash);
    EXPECT_EQ(HistorySummary::status(entries[1], 0), HistorySummary::Status::restored);
    EXPECT_EQ(HistorySummary::status(entries[2], 0), HistorySummary::Status::emptied)
        << "no count yet reads as gone from the Trash";
}

TEST(HistorySummary, EmptyAndAllRestoredHistoriesShowZeroes)
{
    const auto none = [](const HistoryEntry&) { return 0; };
    const HistorySummary empty = HistorySummary::of({}, none, local(2025, 3, 15));
    EXPECT_EQ(empty.thisMonth + empty.restorable + empty.soFar, 0);
    EXPECT_EQ(empty.thisMonthCount, 0);
    EXPECT_FALSE(empty.since);

    const HistorySummary restored =
        HistorySummary::of({cleanUpOn(local(2025, 3, 10), {10}, true), cleanUpOn(local(2025, 1, 10), {20}, true)}, none,
                           local(2025, 3, 15));
    EXPECT_EQ(restored.thisMonth + restored.restorable + restored.soFar, 0);
    EXPECT_EQ(restored.since, local(2025, 1, 10)) << "the caption still names the oldest entry";
}
