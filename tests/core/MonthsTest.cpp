// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Months.h"

#include <gtest/gtest.h>

using namespace tidora;

namespace {
// Makes a local time, 10:00 unless told otherwise, so cases that name only dates share a time of
// day and the date alone decides.
QDateTime local(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}
} // namespace

TEST(Months, WholeCalendarMonths)
{
    // A month counts once its day and time are reached: 15 January 10:00 to 15 July 09:59 is a
    // minute short of the sixth month and gives 5. The count is signed but rounds towards zero, so
    // 15 July back to 1 July gives 0, not -1.
    const struct {
        QDateTime from;
        QDateTime to;
        int months;
    } cases[] = {
        {local(2026, 1, 15), local(2026, 7, 15), 6},
        {local(2026, 1, 15), local(2026, 7, 15, 9, 59), 5},
        {local(2026, 1, 15), local(2026, 7, 14, 23, 59), 5}, // five months and thirty days
        {local(2026, 1, 15), local(2026, 1, 15), 0},
        {local(2026, 1, 31), local(2026, 2, 28), 1}, // a short month ends on its last day
        {local(2026, 1, 31), local(2026, 2, 27), 0},
        {local(2025, 8, 31), local(2026, 2, 28), 6},
        {local(2026, 3, 1, 1, 30), local(2026, 9, 1, 1, 30), 6}, // across a daylight-saving change
        {local(2024, 2, 29), local(2025, 2, 28), 12},
        {local(2026, 7, 15), local(2026, 1, 15), -6}, // a date in the future
        {local(2026, 7, 15), local(2026, 7, 1), 0},
        {local(2020, 1, 1), local(2026, 1, 1), 72},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Months::between(c.from, c.to), c.months)
            << c.from.toString(Qt::ISODate).toStdString() << " → " << c.to.toString(Qt::ISODate).toStdString();
    // A default-constructed QDateTime is invalid, and an invalid start counts as 0 months.
    EXPECT_EQ(Months::between(QDateTime(), local(2026, 1, 1)), 0);
}
