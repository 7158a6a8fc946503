// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppSort.h"

#include <QCollator>
#include <algorithm>

namespace tidora::AppSorts {

// Converts the list orders to and from their stored names and sorts applications by them.
// fromRaw() tries raw() on every order, so each name is spelled in one place and unknown text
// gives nothing. sorted() rearranges its own copy of the list.
QString raw(AppSort sort)
{
    switch (sort) {
    case AppSort::lastUsed:
        return QStringLiteral("lastUsed");
    case AppSort::size:
        return QStringLiteral("size");
    case AppSort::name:
        return QStringLiteral("name");
    }
    return {};
}

std::optional<AppSort> fromRaw(const QString& text)
{
    for (AppSort sort : all)
        if (raw(sort) == text)
            return sort;
    return std::nullopt;
}

QList<InstalledApp> sorted(QList<InstalledApp> apps, AppSort sort, const QLocale& locale)
{
    switch (sort) {
    case AppSort::lastUsed:
        std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) {
            if (!a.lastUsed)
                return false; // never used: the distant future
            // A known date comes before an unknown one, and two unknown dates are equal, which
            // keeps the comparison strict as the sort requires.
            return !b.lastUsed || *a.lastUsed < *b.lastUsed;
        });
        break;
    case AppSort::size:
        std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) {
            // Sizes 5, absent and 9 come out as 9, 5, absent.
            return a.size.value_or(0) > b.size.value_or(0);
        });
        break;
    case AppSort::name: {
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare as numbers, so "App 2" comes before "App 10".
        collator.setNumericMode(true);
        std::stable_sort(apps.begin(), apps.end(), [&](const InstalledApp& a, const InstalledApp& b) {
            return collator.compare(a.name, b.name) < 0;
        });
        break;
    }
    }
    return apps;
}

} // namespace tidora::AppSorts
