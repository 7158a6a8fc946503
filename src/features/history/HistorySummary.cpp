// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistorySummary.h"

namespace tidora {

HistorySummary HistorySummary::of(const QList<HistoryEntry>& entries,
                                  const std::function<int(const HistoryEntry&)>& restorableCount, const QDateTime& now)
{
    HistorySummary s;
    // The month's bounds as instants, worked out once: turning each entry's date into local time
    // would cost a time zone lookup per entry.
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    const qint64 monthStart = first.startOfDay().toMSecsSinceEpoch();
    const qint64 monthEnd = first.addMonths(1).startOfDay().toMSecsSinceEpoch();
    for (const HistoryEntry& e : entries) {
        const qint64 bytes = total(e);
        if (restorableCount(e) > 0)
            s.restorable += bytes;
        if (e.restored)
            continue;
        s.soFar += bytes;
        const qint64 at = e.date.toMSecsSinceEpoch();
        if (at >= monthStart && at < monthEnd) {
            s.thisMonth += bytes;
            ++s.thisMonthCount;
        }
    }
    if (!entries.isEmpty())
        s.since = entries.last().date;
    return s;
}

qint64 HistorySummary::total(const HistoryEntry& entry)
{
    qint64 sum = 0;
    for (const TrashedFile& f : entry.files)
        sum += f.size;
    return sum;
}

HistorySummary::Status HistorySummary::status(const HistoryEntry& entry, int restorableCount)
{
    if (entry.restored)
        return Status::restored;
    return restorableCount > 0 ? Status::inTrash : Status::emptied;
}

} // namespace tidora
