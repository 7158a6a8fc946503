#include "features/trash/TrashStore.h"

#include "core/Background.h"

#include <QCoroFuture>

namespace tidora {

TrashStore::TrashStore(QObject* parent)
    : QObject(parent)
    , m_ignoreDropsUntil(QDate(1, 1, 1).startOfDay(Qt::UTC))
{
}

void TrashStore::setIgnoreDropsUntil(const QDateTime& until)
{
    m_ignoreDropsUntil = until;
}

QCoro::Task<> TrashStore::refresh()
{
    if (m_running)
        co_return;
    setRunning(true);
    // The measurement arrives with the Trash pane; until then the Trash reads as empty.
    co_await Background::run([] { return 0; });
    setRunning(false);
    setLoaded(true);
}

void TrashStore::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged(loaded);
}

void TrashStore::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

} // namespace tidora
