// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/OverviewFigures.h"

#include <algorithm>
#include <cmath>

namespace tidora {

OverviewFigures OverviewFigures::of(const StorageInfo& storage, qint64 safeTotal, qint64 finalCut, qint64 trashTotal)
{
    OverviewFigures f;
    f.base = std::max<qint64>(storage.total, 1);
    // As df counts: the blocks kept back for the superuser are not the user's files.
    f.used = storage.used();
    f.reclaimable = safeTotal + finalCut;
    // Each share is cut to what the ones before it left, so the ring never shows more than is used.
    f.cleanable = double(std::min(f.used, f.reclaimable));
    f.trash = std::min(std::max(double(f.used) - f.cleanable, 0.0), double(trashTotal));
    f.other = std::max(double(f.used) - f.cleanable - f.trash, 0.0);
    f.percent = int(std::round(storage.usedFraction() * 100));
    return f;
}

bool OverviewFigures::lowSpace(const StorageInfo& storage)
{
    return storage.total > 0 && double(storage.available) < double(storage.total) * 0.1;
}

} // namespace tidora
