// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/RunningWatch.h"

#include "core/Background.h"
#include "core/Guarded.h"

#include <QCoroFuture>

namespace tidora {

RunningWatch::RunningWatch(QObject* parent) : QObject(parent), m_source([] { return RunningApps::snapshot(); })
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { take(); });
}

void RunningWatch::start()
{
    if (!m_timer.isActive())
        m_timer.start();
    take();
}

void RunningWatch::stop()
{
    m_timer.stop();
}

void RunningWatch::setSource(Source source)
{
    m_source = std::move(source);
}

QCoro::Task<> RunningWatch::take()
{
    // One look at a time: a slow /proc never piles up snapshots.
    if (m_taking)
        co_return;
    m_taking = true;
    const Guarded self(this);
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto look = Background::run(m_source);
    RunningApps running = co_await look;
    if (self.lost())
        co_return;
    m_taking = false;
    QSet<QString> ids = running.bundleIds();
    QSet<QString> seen;
    for (const RunningApps::App& app : running.apps())
        seen << app.bundleId.toLower() << app.appImage << app.flatpakId << app.exe << app.snap << app.launch.name;
    m_current = std::move(running);
    if (ids == m_ids && seen == m_seen)
        co_return;
    m_ids = std::move(ids);
    m_seen = std::move(seen);
    Q_EMIT changed();
}

} // namespace tidora
