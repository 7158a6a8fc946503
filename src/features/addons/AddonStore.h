#pragma once

#include "features/CategoryStore.h"
#include "features/addons/AddonLeftover.h"
#include "features/addons/MediaAddon.h"
#include "features/addons/TemplateIssue.h"
#include "features/apps/InstalledApp.h"

#include <QCoroTask>
#include <QList>

namespace tidora {

/// Motion templates and plug-ins by maker, leftovers of removed plug-in managers and the template
/// diagnosis, for the video add-ons pane, the sidebar and the review. Main thread.
class AddonStore : public CategoryStore {
    Q_OBJECT

public:
    explicit AddonStore(QObject* parent = nullptr);

    const QList<AddonVendor>& vendors() const { return m_vendors; }
    void setVendors(const QList<AddonVendor>& vendors);
    const QList<ManagerLeftovers>& leftovers() const { return m_leftovers; }
    void setLeftovers(const QList<ManagerLeftovers>& leftovers);
    const QList<TemplateIssue>& issues() const { return m_issues; }
    void setIssues(const QList<TemplateIssue>& issues);

    /// Lists the add-ons, the leftovers of removed managers and the diagnosis, then publishes them.
    QCoro::Task<> scan(QList<InstalledApp> apps);

    /// Add-ons over all vendors.
    int itemCount() const;
    /// Findings of the problem level.
    int problems() const;

    /// Drops add-ons all of whose targets were cleaned (or lie in a cleaned folder), then vendors left
    /// empty, cleaned leftover files and leftover groups left empty. The diagnosis stays.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void vendorsChanged();
    void leftoversChanged();
    void issuesChanged();

private:
    QList<AddonVendor> m_vendors;
    QList<ManagerLeftovers> m_leftovers;
    QList<TemplateIssue> m_issues;
};

} // namespace tidora
