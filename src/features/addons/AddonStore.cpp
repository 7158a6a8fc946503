#include "features/addons/AddonStore.h"

#include <algorithm>

namespace tidora {

AddonStore::AddonStore(QObject* parent) : CategoryStore(parent) {}

void AddonStore::setVendors(const QList<AddonVendor>& vendors)
{
    if (m_vendors == vendors)
        return;
    m_vendors = vendors;
    Q_EMIT vendorsChanged();
}

void AddonStore::setLeftovers(const QList<ManagerLeftovers>& leftovers)
{
    if (m_leftovers == leftovers)
        return;
    m_leftovers = leftovers;
    Q_EMIT leftoversChanged();
}

void AddonStore::setIssues(const QList<TemplateIssue>& issues)
{
    if (m_issues == issues)
        return;
    m_issues = issues;
    Q_EMIT issuesChanged();
}

int AddonStore::itemCount() const
{
    int n = 0;
    for (const AddonVendor& vendor : m_vendors)
        n += int(vendor.items.size());
    return n;
}

int AddonStore::problems() const
{
    return int(std::count_if(m_issues.begin(), m_issues.end(),
                             [](const TemplateIssue& i) { return i.level == TemplateIssue::Level::problem; }));
}

void AddonStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    QList<AddonVendor> vendors;
    for (AddonVendor vendor : m_vendors) {
        // An add-on stays, with every target, while any of its files is still in place.
        vendor.items.removeIf([&paths](const MediaAddon& addon) {
            return std::all_of(addon.targets.begin(), addon.targets.end(),
                               [&paths](const QString& t) { return isCovered(t, paths); });
        });
        if (!vendor.items.isEmpty())
            vendors << vendor;
    }
    QList<ManagerLeftovers> leftovers;
    for (ManagerLeftovers group : m_leftovers) {
        group.files.removeIf([&paths](const AddonLeftover& f) { return isCovered(f.url, paths); });
        if (!group.files.isEmpty())
            leftovers << group;
    }
    setVendors(vendors);
    setLeftovers(leftovers);
}

} // namespace tidora
