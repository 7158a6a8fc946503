// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/developer/CatalogItem.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class ScanSizes;

class DirReader;

/// A measured cache catalogue (the developer caches), largest first. It has no removal by path:
/// after a clean-up it is marked as not scanned and keeps showing the old measurement until the next
/// scan. Main thread; building and measuring run in one job on the background pool.
class CatalogStore : public CategoryStore {
    Q_OBJECT

public:
    /// Produces the unmeasured catalogue; called on the background pool.
    using Builder = std::function<QList<CatalogItem>()>;

    /// `accessProbe`: a folder whose readability stands for full disk access; none for no probe.
    CatalogStore(std::optional<QString> accessProbe, Builder build, QObject* parent = nullptr);

    const QList<CatalogItem>& items() const { return m_items; }
    void setItems(const QList<CatalogItem>& items);
    /// True when the probe folder exists but cannot be listed; always false without a probe.
    bool needsAccess() const { return m_needsAccess; }
    void setNeedsAccess(bool needs);
    /// Bytes of the entries that are not information only.
    qint64 total() const;
    /// The entries that can be selected and cleaned, in `items` order.
    QList<CatalogItem> cleanable() const;
    /// The entries shown for information only, in `items` order.
    QList<CatalogItem> infoItems() const;
    /// Flips `selected` of the first entry with this identifier; nothing when none has it.
    void toggle(const QString& id);

    /// Builds, measures and publishes the catalogue, then sets `scanned`. Overlapping scans run side
    /// by side; only the newest publishes, and an older one returns once it has. Never fails.
    /// `sizes`: the folder sizes of the review under way.
    QCoro::Task<> scan(std::shared_ptr<ScanSizes> sizes = {});

    /// One entry measured: its usable folders' children (as `pick` allows) become targets with their
    /// sizes; `selected` is the pre-selection. None when it holds nothing. Blocks; background pool.
    static std::optional<CatalogItem> measure(CatalogItem item, ScanSizes* sizes = nullptr);
    /// Whether the probe folder exists but cannot be listed through `reader`.
    static bool probeDenied(const QString& probe, const DirReader& reader);

Q_SIGNALS:
    void itemsChanged();
    void needsAccessChanged(bool needs);

private:
    QList<CatalogItem> m_items;
    bool m_needsAccess = false;
    std::optional<QString> m_accessProbe;
    Builder m_build;
};

} // namespace tidora
