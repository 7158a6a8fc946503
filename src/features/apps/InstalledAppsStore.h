#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace tidora {

/// The installed applications, for the applications pane, the sidebar badge and every scan that
/// needs to know which applications exist. Main thread; the listing runs on the background pool.
class InstalledAppsStore : public CategoryStore {
    Q_OBJECT

public:
    /// Lists the installed applications; called on the background pool, must not touch the store.
    using Scanner = std::function<QList<InstalledApp>()>;

    explicit InstalledAppsStore(QObject* parent = nullptr);

    const QList<InstalledApp>& apps() const { return m_apps; }
    void setApps(const QList<InstalledApp>& apps);

    /// Lists the applications and publishes them; joins a scan that is already running instead of
    /// starting a second one. Never fails.
    QCoro::Task<> scan();
    /// Joins a running scan, returns at once when the applications were scanned, else scans.
    QCoro::Task<> scanIfNeeded();
    /// Drops every application whose bundle, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void appsChanged();

private:
    QList<InstalledApp> m_apps;
    Scanner m_scanner;
};

} // namespace tidora
