#include "features/history/HistorySummary.h"

namespace tidora {

HistorySummary HistorySummary::of(const QList<HistoryEntry>& entries,
                                  const std::function<int(const HistoryEntry&)>& restorableCount, const QDateTime& now)
{
    HistorySummary s;
    const QDate today = now.toLocalTime().date();
    for (const HistoryEntry& e : entries) {
        const qint64 bytes = total(e);
        if (restorableCount(e) > 0)
            s.restorable += bytes;
        if (e.restored)
            continue;
        s.soFar += bytes;
        const QDate d = e.date.toLocalTime().date();
        if (d.year() == today.year() && d.month() == today.month()) {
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
