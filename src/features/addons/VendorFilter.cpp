#include "features/addons/VendorFilter.h"

namespace tidora {

QList<AddonVendor> filterVendors(const QList<AddonVendor>& vendors, const QString& query)
{
    qsizetype from = 0;
    qsizetype to = query.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(query[from]))
        ++from;
    while (to > from && blank(query[to - 1]))
        --to;
    const QString q = query.mid(from, to - from).toLower();
    if (q.isEmpty())
        return vendors;
    QList<AddonVendor> out;
    for (const AddonVendor& vendor : vendors) {
        if (vendor.name.toLower().contains(q)) {
            out << vendor;
            continue;
        }
        AddonVendor kept{vendor.name, {}};
        for (const MediaAddon& item : vendor.items)
            if (item.name.toLower().contains(q))
                kept.items << item;
        if (!kept.items.isEmpty())
            out << kept;
    }
    return out;
}

} // namespace tidora
