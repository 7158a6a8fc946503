#include "features/caches/CacheStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

CacheStore::CacheStore(QObject* parent)
    : CategoryStore(parent)
    , m_scanner([](const QList<InstalledApp>&) { return QList<CacheItem>{}; })
{
}

void CacheStore::setItems(const QList<CacheItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QCoro::Task<> CacheStore::scan(QList<InstalledApp> apps)
{
    setIsScanning(true);
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, apps] { return scanner(apps); });
    const QList<CacheItem> found = co_await work;
    setItems(found);
    setScanned(true);
    setIsScanning(false);
}

void CacheStore::remove(const QSet<QString>& paths)
{
    QList<CacheItem> kept;
    for (const CacheItem& item : m_items)
        if (!isCovered(item.url, paths))
            kept << item;
    setItems(kept);
}

void CacheStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
