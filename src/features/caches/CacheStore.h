// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/caches/CacheItem.h"
#include "platform/RunningApps.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

namespace tidora {

class ScanSizes;

/// The application caches found by the last scan, for the caches pane, the overview and the review:
/// which folders there are, which belong to running applications and which the user chose.
/// Main thread; the scan and the running-application snapshot run on the background pool.
class CacheStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the caches for the installed applications; runs on the background pool.
    using Scanner = std::function<QList<CacheItem>(const QList<InstalledApp>&)>;
    /// Reads which applications run; runs on the background pool right after the scan.
    using RunningProbe = std::function<RunningApps()>;

    explicit CacheStore(QObject* parent = nullptr);

    /// The caches of the current home for `apps`. Blocking; any thread.
    static QList<CacheItem> collect(const QList<InstalledApp>& apps, ScanSizes* sizes = nullptr);

    const QList<CacheItem>& items() const { return m_items; }
    void setItems(const QList<CacheItem>& items);
    /// The items of one kind, in list order.
    QList<CacheItem> items(CacheKind kind) const;
    /// Safe items whose application was not running, chosen or not, in list order.
    QList<CacheItem> cleanable() const;
    /// Chooses or clears the item with this path; nothing when no item has it.
    void setSelected(const QString& path, bool selected);

    /// Scans, marks running applications, pre-selects the safe items of applications that do not
    /// run, then publishes `items` and sets `scanned`. A scan that a later one superseded publishes
    /// nothing and returns once the later one has published. Never fails. `sizes`: the folder sizes
    /// of the review under way, shared by its steps.
    QCoro::Task<> scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes = {});
    /// Drops every item whose folder, or a folder above it, is in `paths` (one change). Names in
    /// composed and decomposed Unicode compare equal.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);
    void setRunningProbe(RunningProbe probe);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<CacheItem> m_items;
    std::function<QList<CacheItem>(const QList<InstalledApp>&, ScanSizes*)> m_scanner;
    RunningProbe m_running;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
