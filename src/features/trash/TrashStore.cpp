// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashStore.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "core/StorageInfo.h"
#include "features/trash/TrashEmptier.h"
#include "features/trash/TrashScan.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxTrash.h"
#include "ui/DesktopOpen.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QTimer>
#include <QUrl>

namespace tidora {

TrashStore::TrashStore(QObject* parent) : QObject(parent), m_ignoreDropsUntil(QDate(1, 1, 1).startOfDay(Qt::UTC)) {}

void TrashStore::setIgnoreDropsUntil(const QDateTime& until)
{
    m_ignoreDropsUntil = until;
}

void TrashStore::start()
{
    ++m_users;
    refresh();
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(interval);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    m_timer->start();
}

void TrashStore::stop()
{
    m_users = std::max(0, m_users - 1);
    if (m_users == 0 && m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

QCoro::Task<> TrashStore::refresh()
{
    if (m_running)
        co_return;
    setRunning(true);
    const Guarded self(this);
    Measure measure = m_measure;
    const Trash* trash = m_trash;
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QFuture<Measurement> measuring = Background::run([measure, trash, cache = m_cache] {
        if (measure)
            return measure(*cache);
        Measurement m;
        m.info = trash ? scan(*cache, *trash) : scan(*cache);
        m.available = StorageInfo::current().available;
        return m;
    });
    const Measurement m = co_await measuring;
    if (!self.lost())
        apply(m);
}

QCoro::Task<> TrashStore::measureNow()
{
    const Guarded self(this);
    while (!self.lost() && m_running) {
        auto stopped = qCoro(this, &TrashStore::runningChanged);
        co_await stopped;
    }
    if (self.lost())
        co_return;
    QCoro::Task<> measuring = refresh();
    co_await measuring;
}

void TrashStore::apply(const Measurement& m)
{
    const qint64 drop = m_info.total - m.info.total;
    const qint64 gain = m.available - m_lastAvailable;
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
    if (emptiedElsewhere(m_loaded, m_info, m.info, gain, now, m_ignoreDropsUntil)) {
        setFreed(drop);
        // Each notice clears whatever is shown when its own time is up.
        QTimer::singleShot(m_freedHold, this, [this] { setFreed(std::nullopt); });
    }
    setInfo(m.info);
    m_lastAvailable = m.available;
    setLoaded(true);
    setRunning(false);
}

bool TrashStore::emptiedElsewhere(bool loaded, const TrashInfo& before, const TrashInfo& after, qint64 gain,
                                  const QDateTime& now, const QDateTime& ignoreUntil)
{
    const qint64 drop = before.total - after.total;
    // Files leaving the Trash for their old places (an undo) shrink it without freeing space.
    return loaded && after.readable && before.readable && drop > dropThreshold && drop / 2 < gain && now > ignoreUntil;
}

QCoro::Task<TrashStore::EmptyOutcome> TrashStore::empty()
{
    const Trash* trash = m_trash;
    QFuture<TrashEmptier::Report> emptying = Background::run([trash] {
        const Trash& t = trash ? *trash : static_cast<const Trash&>(LinuxTrash::instance());
        return TrashEmptier::empty(t.folders());
    });
    const TrashEmptier::Report report = co_await emptying;
    if (report.ok())
        co_return EmptyOutcome{};
    QString message = report.failures.first();
    if (report.failures.size() > 1)
        message += QLatin1Char('\n') + L("외 %1$@개", Count(report.failures.size() - 1));
    co_return EmptyOutcome{EmptyOutcome::Kind::failed, message};
}

TrashInfo TrashStore::scan(TrashSizeCache& cache)
{
    return scan(cache, LinuxTrash::instance());
}

TrashInfo TrashStore::scan(TrashSizeCache& cache, const Trash& trash)
{
    return TrashScan::scan(cache, trash, LinuxDirReader::instance());
}

void TrashStore::openInFinder()
{
    DesktopOpen::open(QUrl::fromLocalFile(LinuxTrash::homeTrash() + QStringLiteral("/files")));
}

void TrashStore::setInfo(const TrashInfo& info)
{
    if (m_info == info)
        return;
    m_info = info;
    Q_EMIT infoChanged();
}

void TrashStore::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged(loaded);
}

void TrashStore::setFreed(const std::optional<qint64>& freed)
{
    if (m_freed == freed)
        return;
    m_freed = freed;
    Q_EMIT freedChanged();
}

void TrashStore::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

} // namespace tidora
