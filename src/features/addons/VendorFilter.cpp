// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/VendorFilter.h"

namespace tidora {

namespace {

/// Whether `text`, lower-cased character by character, holds `lower`. No copy: it runs on every
/// keystroke over every add-on.
bool containsLower(QStringView text, QStringView lower)
{
    const qsizetype n = lower.size();
    // The bound includes the last possible start: for "glow" and "ow" it tries 0, 1 and 2 and
    // matches at 2. A search text longer than `text` never enters the loop.
    for (qsizetype at = 0; at + n <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < n && text[at + i].toLower() == lower[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

} // namespace

QList<AddonVendor> filterVendors(const QList<AddonVendor>& vendors, const QString& query)
{
    qsizetype from = 0;
    qsizetype to = query.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // For a query of blanks only, `from` runs up to `to`, `q` becomes empty and the whole list is
    // returned.
    while (from < to && blank(query[from]))
        ++from;
    while (to > from && blank(query[to - 1]))
        --to;
    const QString q = query.mid(from, to - from).toLower();
    if (q.isEmpty())
        return vendors;
    QList<AddonVendor> out;
    for (const AddonVendor& vendor : vendors) {
        if (containsLower(vendor.name, q)) {
            out << vendor;
            continue;
        }
        // Keeps the name, and with it `id()`, so the view's record of opened makers still fits the
        // reduced copy.
        AddonVendor kept{vendor.name, {}};
        for (const MediaAddon& item : vendor.items)
            if (containsLower(item.name, q))
                kept.items << item;
        if (!kept.items.isEmpty())
            out << kept;
    }
    return out;
}

} // namespace tidora
