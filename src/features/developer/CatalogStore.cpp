#include "features/developer/CatalogStore.h"

namespace tidora {

CatalogStore::CatalogStore(std::optional<QString> accessProbe, Builder build, QObject* parent)
    : CategoryStore(parent)
    , m_accessProbe(std::move(accessProbe))
    , m_build(std::move(build))
{
}

void CatalogStore::setItems(const QList<CatalogItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void CatalogStore::setNeedsAccess(bool needs)
{
    if (m_needsAccess == needs)
        return;
    m_needsAccess = needs;
    Q_EMIT needsAccessChanged(needs);
}

qint64 CatalogStore::total() const
{
    qint64 sum = 0;
    for (const CatalogItem& item : m_items)
        if (!item.infoOnly)
            sum += item.size;
    return sum;
}

} // namespace tidora
