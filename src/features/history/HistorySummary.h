// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

namespace tidora {

/// The history pane's figures, derived afresh from the entries at each rendering. Pure; any thread.
struct HistorySummary {
    /// What an entry's row says about it.
    enum class Status { restored, inTrash, emptied };

    /// Sizes of the unrestored entries of the calendar month (and year) of `now`, in local time.
    qint64 thisMonth = 0;
    int thisMonthCount = 0;
    /// Whole totals of the entries that still have something to put back.
    qint64 restorable = 0;
    /// Sizes of every unrestored entry.
    qint64 soFar = 0;
    /// Date of the oldest entry (the last one in the list), of any kind; none for an empty history.
    std::optional<QDateTime> since;

    /// `restorableCount` gives an entry's count of items still in the Trash.
    static HistorySummary of(const QList<HistoryEntry>& entries,
                             const std::function<int(const HistoryEntry&)>& restorableCount, const QDateTime& now);
    /// Bytes of all the entry's items, those put back on their own included.
    static qint64 total(const HistoryEntry& entry);
    static Status status(const HistoryEntry& entry, int restorableCount);
};

} // namespace tidora
