// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DLSort.h"

#include "core/AppPaths.h"
#include "core/Localization.h"

#include <algorithm>
#include <limits>

namespace tidora::DLSorts {

namespace {
const QString kKey = QStringLiteral("downloadsSort");
}

QString rawValue(DLSort sort)
{
    return sort == DLSort::largest ? QStringLiteral("largest") : QStringLiteral("newest");
}

DLSort fromRaw(const QString& text)
{
    return text == rawValue(DLSort::largest) ? DLSort::largest : DLSort::newest;
}

QString label(DLSort sort)
{
    return sort == DLSort::largest ? L("용량순") : L("최신순");
}

DLSort stored()
{
    return fromRaw(AppPaths::defaults()->value(kKey).toString());
}

void store(DLSort sort)
{
    AppPaths::defaults()->setValue(kKey, rawValue(sort));
}

QList<DLItem> sorted(QList<DLItem> items, DLSort sort)
{
    if (sort == DLSort::largest) {
        std::stable_sort(items.begin(), items.end(), [](const DLItem& a, const DLItem& b) { return a.size > b.size; });
        return items;
    }
    // No date counts as the most distant past.
    const auto added = [](const DLItem& item) {
        return item.added ? item.added->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(items.begin(), items.end(), [&](const DLItem& a, const DLItem& b) { return added(a) > added(b); });
    return items;
}

} // namespace tidora::DLSorts
