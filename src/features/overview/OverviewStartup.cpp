// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/OverviewStartup.h"

#include "features/AppModel.h"
#include "features/overview/StartupClock.h"
#include "features/settings/AccessStore.h"

#include <QCoroSignal>

namespace tidora::OverviewStartup {

namespace {
/// Opens once, whoever rings first.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};
} // namespace

QCoro::Task<> pause(std::shared_ptr<StartupClock> clock, std::chrono::milliseconds delay, Guarded<QObject> viewer)
{
    if (viewer.lost())
        co_return;
    // Lives in the coroutine's frame, so the connection to the viewer goes when the task ends, and
    // a viewer destroyed later rings nothing.
    Gate gate;
    clock->after(delay, &gate, [&gate] { gate.open(); });
    // Queued: the view's destructor is no place to run the rest of the task.
    QObject::connect(viewer.get(), &QObject::destroyed, &gate, &Gate::open, Qt::QueuedConnection);
    auto opened = qCoro(&gate, &Gate::opened);
    co_await opened;
}

QCoro::Task<> waitThenScan(Guarded<AppModel> model, Guarded<QObject> viewer, std::shared_ptr<StartupClock> clock)
{
    if (!model.lost() && !model->access().granted()) {
        auto first = pause(clock, firstWait, viewer);
        co_await first;
        // Each condition is checked again after every pause, as any may change meanwhile. A guide
        // closed 1.5 s after the start is noticed at 1.8 s (1 s, then two polls of 0.4 s).
        while (!model.lost() && !viewer.lost() && model->access().showGuide()) {
            auto poll = pause(clock, guidePoll, viewer);
            co_await poll;
        }
    }
    // Only the model matters from here: a lost viewer ends the loop but still leads to the scan.
    if (model.lost())
        co_return;
    auto scan = model->smartScanIfNeeded();
    co_await scan;
}

} // namespace tidora::OverviewStartup

#include "OverviewStartup.moc"
