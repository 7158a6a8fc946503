#pragma once

#include "features/CategoryStore.h"
#include "features/apps/InstalledApp.h"
#include "features/caches/CacheItem.h"

#include <QCoroTask>
#include <QList>
#include <functional>

namespace tidora {

/// The application caches found by the last scan, for the caches pane, the overview and the review.
/// Main thread; the scan runs on the background pool.
class CacheStore : public CategoryStore {
    Q_OBJECT

public:
    /// Finds the caches for the installed applications; runs on the background pool.
    using Scanner = std::function<QList<CacheItem>(const QList<InstalledApp>&)>;

    explicit CacheStore(QObject* parent = nullptr);

    const QList<CacheItem>& items() const { return m_items; }
    void setItems(const QList<CacheItem>& items);

    /// Scans, publishes `items` and sets `scanned`. Never fails.
    QCoro::Task<> scan(QList<InstalledApp> apps);
    /// Drops every item whose folder, or a folder above it, is in `paths`.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<CacheItem> m_items;
    Scanner m_scanner;
};

} // namespace tidora
