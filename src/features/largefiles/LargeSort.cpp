// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeSort.h"

#include "core/Localization.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace tidora::LargeSorts {

QString rawValue(LargeSort sort)
{
    switch (sort) {
    case LargeSort::largest:
        return QStringLiteral("largest");
    case LargeSort::smallest:
        return QStringLiteral("smallest");
    case LargeSort::unused:
        return QStringLiteral("unused");
    }
    return {};
}

std::optional<LargeSort> fromRaw(const QString& text)
{
    for (LargeSort s : allCases)
        if (rawValue(s) == text)
            return s;
    return std::nullopt;
}

QString label(LargeSort sort)
{
    switch (sort) {
    case LargeSort::largest:
        return L("큰 순");
    case LargeSort::smallest:
        return L("작은 순");
    case LargeSort::unused:
        return L("오래 안 쓴 순");
    }
    return {};
}

QList<LargeFile> sorted(QList<LargeFile> files, LargeSort sort)
{
    switch (sort) {
    case LargeSort::largest:
        std::stable_sort(files.begin(), files.end(),
                         [](const LargeFile& a, const LargeFile& b) { return a.size > b.size; });
        break;
    case LargeSort::smallest:
        std::stable_sort(files.begin(), files.end(),
                         [](const LargeFile& a, const LargeFile& b) { return a.size < b.size; });
        break;
    case LargeSort::unused: {
        // No date at all counts as the distant past, so such files come first.
        const auto lastUse = [](const LargeFile& f) -> qint64 {
            const auto when = f.lastUsed ? f.lastUsed : f.added;
            return when ? when->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        };
        std::stable_sort(files.begin(), files.end(),
                         [&](const LargeFile& a, const LargeFile& b) { return lastUse(a) < lastUse(b); });
        break;
    }
    }
    return files;
}

QList<OwnerGroup> ownerGroups(const QList<LargeFile>& owned)
{
    QList<OwnerGroup> groups;
    QHash<QString, qsizetype> index;
    for (const LargeFile& file : owned) {
        const QString owner = file.owner.value_or(QString());
        auto it = index.constFind(owner);
        if (it == index.cend()) {
            it = index.insert(owner, groups.size());
            groups.append(OwnerGroup{owner, {}, 0});
        }
        OwnerGroup& group = groups[*it];
        group.files << file;
        group.total += file.size;
    }
    for (OwnerGroup& group : groups)
        group.files = sorted(group.files, LargeSort::largest);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const OwnerGroup& a, const OwnerGroup& b) { return a.total > b.total; });
    return groups;
}

} // namespace tidora::LargeSorts
