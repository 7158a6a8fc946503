// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <functional>

namespace tidora {

class RunningApps;

/// The installed applications, for the applications pane, the sidebar badge and every scan that
/// needs to know which applications exist. The list is published as soon as it is found; sizes
/// follow one by one, measured at low priority, and are carried over by path to the next scan.
/// Main thread; the listing runs on the background pool, the sizes on the serial size pool. Owned by
/// the application model for the life of the process.
class InstalledAppsStore : public CategoryStore {
    Q_OBJECT

public:
    /// Lists the installed applications; called on the background pool, must not touch the store.
    using Scanner = std::function<QList<InstalledApp>()>;
    /// Measures one bundle; the answer is applied on the main thread. A future that ends without a
    /// value leaves the size unmeasured.
    using Sizer = std::function<QFuture<qint64>(const QString& bundlePath)>;

    static constexpr int quietMonths = 6;

    /// No disk access; lists nothing until a scanner is set.
    explicit InstalledAppsStore(QObject* parent = nullptr);

    /// In discovery order.
    const QList<InstalledApp>& apps() const { return m_apps; }
    /// Always stores; notifies only when the list differs by path and size (in order).
    void setApps(const QList<InstalledApp>& apps);

    /// Lists the applications and publishes them, then starts measuring the sizes not known yet
    /// (stopping the measuring of an earlier scan). A call while a scan runs joins it instead of
    /// starting a second one; either way it returns once the list is published. Never fails.
    QCoro::Task<> scan();
    /// Joins a running scan, returns at once when the applications were scanned, else scans.
    QCoro::Task<> scanIfNeeded();
    /// Gives the first application with each path its size; unknown paths are ignored.
    void apply(const QHash<QString, qint64>& sizes);
    /// Drops every application whose bundle, or a folder above it, is in `paths` (one change). Also
    /// keeps them out of the list a running scan is about to publish.
    void remove(const QSet<QString>& paths);

    /// The applications unused for `quietMonths` whole months by `now` and not running, in list order.
    /// `running` should be a snapshot taken off the main thread.
    QList<InstalledApp> quietApps(const RunningApps& running,
                                  const QDateTime& now = QDateTime::currentDateTime()) const;
    /// The same list under its other name.
    QList<InstalledApp> staleApps(const RunningApps& running, const QDateTime& now = QDateTime::currentDateTime()) const
    {
        return quietApps(running, now);
    }
    /// Last use known, at least `quietMonths` calendar months before `now`, and not running.
    static bool isQuiet(const InstalledApp& app, const RunningApps& running, const QDateTime& now);

    void setScanner(Scanner scanner);
    void setSizer(Sizer sizer);

Q_SIGNALS:
    /// The list changed: a new list, a removal, or one application's size.
    void appsChanged();
    /// A scan published its list; callers that joined it resume on this.
    void scanDone();

private:
    QCoro::Task<> runScan();
    QCoro::Task<> measure(QList<InstalledApp> found, QHash<QString, qint64> known, quint64 generation);
    void setSize(const QString& path, qint64 size);

    QList<InstalledApp> m_apps;
    Scanner m_scanner;
    Sizer m_sizer;
    bool m_scanInFlight = false;
    /// Raised by every published scan; a size measured for an older one is dropped.
    quint64 m_sizeGeneration = 0;
    /// Paths cleaned while a scan was out: its list was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
