#pragma once

#include "features/CategoryStore.h"
#include "features/developer/CatalogItem.h"

#include <QList>
#include <functional>
#include <optional>

namespace tidora {

/// A measured cache catalogue (the developer caches). It has no removal by path: after a clean-up
/// it is marked as not scanned. Main thread.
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
