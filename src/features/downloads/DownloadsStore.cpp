#include "features/downloads/DownloadsStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

DownloadsStore::DownloadsStore(QObject* parent)
    : CategoryStore(parent)
    , m_scanner([](const QList<InstalledApp>&) { return QList<DLItem>{}; })
{
}

void DownloadsStore::setItems(const QList<DLItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QCoro::Task<> DownloadsStore::scan(QList<InstalledApp> apps)
{
    setIsScanning(true);
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, apps] { return scanner(apps); });
    const QList<DLItem> found = co_await work;
    setItems(found);
    setScanned(true);
    setIsScanning(false);
}

void DownloadsStore::remove(const QSet<QString>& paths)
{
    QList<DLItem> kept;
    for (const DLItem& item : m_items)
        if (!isCovered(item.url, paths))
            kept << item;
    setItems(kept);
}

void DownloadsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
