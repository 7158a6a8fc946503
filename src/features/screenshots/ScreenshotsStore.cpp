#include "features/screenshots/ScreenshotsStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

ScreenshotsStore::ScreenshotsStore(QObject* parent) : CategoryStore(parent), m_scanner([] { return QList<Shot>{}; }) {}

void ScreenshotsStore::setShots(const QList<Shot>& shots)
{
    if (m_shots == shots)
        return;
    m_shots = shots;
    Q_EMIT shotsChanged();
}

QCoro::Task<> ScreenshotsStore::scan()
{
    const quint64 generation = beginScan();
    const QList<Shot> found = co_await Background::run(m_scanner);
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setShots(found);
    endScan();
}

void ScreenshotsStore::remove(const QSet<QString>& paths)
{
    QList<Shot> kept;
    for (const Shot& shot : m_shots)
        if (!isCovered(shot.url, paths))
            kept << shot;
    setShots(kept);
}

void ScreenshotsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

} // namespace tidora
