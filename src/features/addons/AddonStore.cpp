// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonStore.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "features/apps/AppIndex.h"

#include <QCoroFuture>
#include <algorithm>

namespace tidora {

namespace {

// Keeps the result of the latest add-on scan and keeps it in step with what is cleaned. scan()
// runs the scanner on the background pool, and only the newest scan publishes its lists. remove()
// prunes the lists at once and, while a scan runs, also notes the paths in m_cleanedMeanwhile, so
// that scan() can take them out of a result read before the files moved. This function is the
// default scanner; setScanner() can replace it.
AddonScan::Found scanFor(const QList<InstalledApp>& apps, ScanSizes* sizes)
{
    return AddonScan::scanAll(AppIndex(apps), sizes);
}

/// The vendors and leftover groups less what `paths` cover: an add-on goes only when every target is
/// covered, a group or vendor when it is left empty.
void prune(QList<AddonVendor>& vendors, QList<ManagerLeftovers>& leftovers, const QSet<QString>& paths)
{
    for (AddonVendor& vendor : vendors)
        vendor.items.removeIf([&paths](const MediaAddon& addon) {
            return std::all_of(addon.targets.begin(), addon.targets.end(),
                               [&paths](const QString& t) { return CategoryStore::isCovered(t, paths); });
        });
    // Must follow the removal of the items, since a vendor is judged by what is left in it.
    vendors.removeIf([](const AddonVendor& v) { return v.items.isEmpty(); });
    for (ManagerLeftovers& group : leftovers)
        group.files.removeIf([&paths](const AddonLeftover& f) { return CategoryStore::isCovered(f.url, paths); });
    leftovers.removeIf([](const ManagerLeftovers& g) { return g.files.isEmpty(); });
}

} // namespace

AddonStore::AddonStore(QObject* parent) : CategoryStore(parent), m_scanner(&scanFor) {}

// Signals on every call, even for an equal list; remove() therefore compares before it calls.
void AddonStore::setVendors(const QList<AddonVendor>& vendors)
{
    m_vendors = vendors;
    Q_EMIT vendorsChanged();
}

void AddonStore::setLeftovers(const QList<ManagerLeftovers>& leftovers)
{
    m_leftovers = leftovers;
    Q_EMIT leftoversChanged();
}

void AddonStore::setIssues(const QList<TemplateIssue>& issues)
{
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

// Three extensions of one 200 MB application and a separate 50 MB plug-in give 250 MB, not 650.
qint64 AddonStore::total() const
{
    qint64 sum = 0;
    QSet<QString> apps;
    for (const AddonVendor& vendor : m_vendors)
        for (const MediaAddon& addon : vendor.items) {
            // Each extension of an application shows that application's size: count it once.
            if (addon.appURL && !apps.contains(*addon.appURL)) {
                apps.insert(*addon.appURL);
                sum += addon.size;
            } else if (!addon.appURL) {
                sum += addon.size;
            }
        }
    return sum;
}

int AddonStore::knownVendorCount() const
{
    // The generic group carries no flag and is recognised by its name alone.
    const QString generic = AddonScan::genericTemplateGroup();
    return int(std::count_if(m_vendors.begin(), m_vendors.end(),
                             [&generic](const AddonVendor& v) { return v.name != generic; }));
}

QCoro::Task<> AddonStore::scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes)
{
    // The store can be destroyed while the scan is suspended, so lost() has to be asked after the
    // wait before any member is touched.
    const Guarded self(this);
    // Cleared only when no scan is under way: an overlapping scan must still know the paths
    // removed during the earlier one.
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, apps, sizes] { return scanner(apps, sizes.get()); });
    // The worker holds its own copies of the scanner, the applications and the shared sizes, so it
    // does not depend on the store while it runs.
    AddonScan::Found found = co_await work;
    if (self.lost())
        co_return;
    // A newer scan has started, so this result is dropped; waiting for the publication lets the
    // caller resume with current lists.
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    prune(found.vendors, found.leftovers, m_cleanedMeanwhile);
    m_cleanedMeanwhile.clear();
    // The lists are replaced one after the other, so a slot called directly by the first signal
    // still sees the old leftovers and issues.
    setVendors(found.vendors);
    setLeftovers(found.leftovers);
    setIssues(found.issues);
    endScan();
}

void AddonStore::toggle(const QString& manager, const QString& path)
{
    for (ManagerLeftovers& group : m_leftovers) {
        if (group.manager != manager)
            continue;
        for (AddonLeftover& file : group.files)
            if (file.url == path) {
                file.selected = !file.selected;
                Q_EMIT leftoversChanged();
                return;
            }
        // The manager's name identifies its group, so no later group can match. An unknown path
        // changes nothing and sends no signal.
        return;
    }
}

void AddonStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    // Works on copies so that the old and new lists can be compared and only a real change is
    // signalled. The issues stay as the last scan found them.
    QList<AddonVendor> vendors = m_vendors;
    QList<ManagerLeftovers> leftovers = m_leftovers;
    prune(vendors, leftovers, paths);
    if (vendors != m_vendors)
        setVendors(vendors);
    if (leftovers != m_leftovers)
        setLeftovers(leftovers);
}

void AddonStore::setScanner(Scanner scanner)
{
    // The wrapper drops the sizes, which such a scanner does not take. A scan already running
    // keeps the scanner it copied.
    m_scanner = [scanner = std::move(scanner)](const QList<InstalledApp>& apps, ScanSizes*) { return scanner(apps); };
}

} // namespace tidora
