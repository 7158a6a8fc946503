#include "features/apps/InstalledAppsStore.h"

#include "core/Background.h"

#include <QCoroFuture>
#include <QCoroSignal>

namespace tidora {

InstalledAppsStore::InstalledAppsStore(QObject* parent)
    : CategoryStore(parent)
    , m_scanner([] { return QList<InstalledApp>{}; })
{
}

void InstalledAppsStore::setApps(const QList<InstalledApp>& apps)
{
    if (m_apps == apps)
        return;
    m_apps = apps;
    Q_EMIT appsChanged();
}

QCoro::Task<> InstalledAppsStore::scan()
{
    if (isScanning()) {
        while (isScanning())
            co_await qCoro(this, &CategoryStore::isScanningChanged);
        co_return;
    }
    setIsScanning(true);
    const QList<InstalledApp> found = co_await Background::run(m_scanner);
    setApps(found);
    setScanned(true);
    setIsScanning(false);
}

QCoro::Task<> InstalledAppsStore::scanIfNeeded()
{
    if (scanned() && !isScanning())
        co_return;
    co_await scan();
}

void InstalledAppsStore::remove(const QSet<QString>& paths)
{
    QList<InstalledApp> kept;
    for (const InstalledApp& app : m_apps)
        if (!isCovered(app.url, paths))
            kept << app;
    setApps(kept);
}

void InstalledAppsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
