// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/addons/AddonLeftover.h"
#include "features/addons/AddonScan.h"
#include "features/addons/MediaAddon.h"
#include "features/addons/TemplateIssue.h"
#include "features/apps/InstalledApp.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

namespace tidora {

class ScanSizes;

/// Motion templates and plug-ins by maker, leftovers of removed plug-in managers and the template
/// diagnosis, for the video add-ons pane, the sidebar and the review. Main thread; the scan runs on
/// the background pool. Overlapping scans are allowed and only the newest one publishes.
class AddonStore : public CategoryStore {
    Q_OBJECT

public:
    /// The whole scan for the installed applications; runs on the background pool.
    using Scanner = std::function<AddonScan::Found(const QList<InstalledApp>& apps)>;

    explicit AddonStore(QObject* parent = nullptr);

    const QList<AddonVendor>& vendors() const { return m_vendors; }
    /// Every assignment of a list notifies, equal or not.
    void setVendors(const QList<AddonVendor>& vendors);
    const QList<ManagerLeftovers>& leftovers() const { return m_leftovers; }
    void setLeftovers(const QList<ManagerLeftovers>& leftovers);
    const QList<TemplateIssue>& issues() const { return m_issues; }
    void setIssues(const QList<TemplateIssue>& issues);

    /// Add-ons over all vendors.
    int itemCount() const;
    /// Findings of the problem level.
    int problems() const;
    /// Bytes over every add-on; an application holding several listed extensions counts once.
    qint64 total() const;
    /// Vendors other than the generic template group (as named in the current language).
    int knownVendorCount() const;

    /// Scans for these applications and, unless a newer scan has started meanwhile, publishes all
    /// three lists less what was cleaned since the scan began, then `scanned`. Never fails. `sizes`:
    /// the folder sizes of the review under way.
    QCoro::Task<> scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes = {});
    /// Flips the tick of the first file with this path in the first group of this maker.
    void toggle(const QString& manager, const QString& path);

    /// Drops add-ons all of whose targets were cleaned (or lie in a cleaned folder), then vendors left
    /// empty, cleaned leftover files and leftover groups left empty. The diagnosis stays.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void vendorsChanged();
    void leftoversChanged();
    void issuesChanged();

private:
    QList<AddonVendor> m_vendors;
    QList<ManagerLeftovers> m_leftovers;
    QList<TemplateIssue> m_issues;
    std::function<AddonScan::Found(const QList<InstalledApp>& apps, ScanSizes* sizes)> m_scanner;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
