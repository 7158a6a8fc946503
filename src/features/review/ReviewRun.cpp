// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewStore.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "core/ScanSizes.h"
#include "features/AppModel.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewGroups.h"
#include "features/screenshots/ScreenshotsStore.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QHash>

namespace tidora {

namespace {

using ScanWatch = AppModel::ScanWatch;

template <typename Items, typename Size> qint64 sum(const Items& items, Size size)
{
    qint64 total = 0;
    for (const auto& item : items)
        total += size(item);
    return total;
}

/// Waits until the store's newest scan has published: a scan that a newer one superseded returns
/// before the store holds a result worth reading.
QCoro::Task<> published(Guarded<CategoryStore> store)
{
    while (!store.lost() && store->isScanning()) {
        // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
        auto changed = qCoro(store.get(), &CategoryStore::isScanningChanged);
        co_await changed;
    }
}

/// Awaits one step's scan, then its store's newest result; a clean-up that landed meanwhile is
/// pruned from that result, which was read from the disk before the files moved.
QCoro::Task<> settle(QCoro::Task<> scan, Guarded<CategoryStore> store, std::function<void(const QSet<QString>&)> prune,
                     std::shared_ptr<ScanWatch> watch)
{
    co_await scan;
    auto landed = published(store);
    co_await landed;
    // The store goes with the model, and `prune` holds the model.
    if (store.lost())
        co_return;
    watch->settle(*store, prune);
}

struct Quiet {
    RunningApps running;
    QHash<QString, qint64> sizes;
};

} // namespace

QCoro::Task<qint64> ReviewStore::quietAppsStep(Guarded<AppModel> model, std::shared_ptr<ScanSizes> sizes)
{
    InstalledAppsStore& installed = model->installed();
    const QDateTime now = QDateTime::currentDateTime();
    // One look at the running applications decides which applications are quiet; those without a
    // size yet are measured in the same trip off the main thread.
    auto looking = Background::run([apps = installed.apps(), running = m_running, sizer = m_sizer, now, sizes] {
        Quiet q;
        q.running = running();
        for (const InstalledApp& app : apps)
            if (!app.size && InstalledAppsStore::isQuiet(app, q.running, now))
                q.sizes.insert(app.url, app.listedSize ? *app.listedSize : sizer(app.measuredPath(), sizes.get()));
        return q;
    });
    const Quiet quiet = co_await looking;
    if (model.lost())
        co_return 0;
    installed.apply(quiet.sizes);
    co_return sum(installed.quietApps(quiet.running, now),
                  [](const InstalledApp& app) { return app.size.value_or(0); });
}

QCoro::Task<> ReviewStore::run(AppModel* modelPtr, std::shared_ptr<Run> token)
{
    const Guarded self(this);
    const Guarded model(modelPtr);
    // The steps measure some of the same folders (a cache folder is also a leftover, a developer
    // cache or an add-on's); each is walked once for the whole review.
    const auto sizes = std::make_shared<ScanSizes>();
    m_sizes = sizes;
    const auto watch = model->watchScans();
    struct Unwatch {
        Guarded<ReviewStore> self;
        Guarded<AppModel> model;
        std::shared_ptr<ScanWatch> watch;
        std::shared_ptr<ScanSizes> sizes;
        ~Unwatch()
        {
            if (!model.lost())
                model->unwatchScans(watch);
            // A newer review keeps its own.
            if (!self.lost() && self->m_sizes == sizes)
                self->m_sizes.reset();
        }
    } unwatch{self, model, watch, sizes};

    auto alive = [&] { return !self.lost() && !model.lost(); };
    // Marks a step and tells whether the review goes on.
    auto done = [&](const char* id, qint64 found) {
        if (!alive())
            return false;
        self->mark(*token, QString::fromLatin1(id), ReviewStep::State::done, found);
        return !token->cancelled;
    };
    auto running = [&](const char* id) { self->mark(*token, QString::fromLatin1(id), ReviewStep::State::running); };

    AppModel& m = *model;
    running("apps");
    {
        auto scan = settle(
            m.installed().scan(), &m.installed(), [&m](const QSet<QString>& p) { m.installed().remove(p); }, watch);
        co_await scan;
    }
    if (!alive())
        co_return;
    auto quiet = quietAppsStep(model, sizes);
    const qint64 quietBytes = co_await quiet;
    if (!done("apps", quietBytes))
        co_return;
    const QList<InstalledApp> apps = m.installed().apps();

    running("downloads");
    {
        auto scan = settle(
            m.downloads().scan(apps, sizes), &m.downloads(), [&m](const QSet<QString>& p) { m.downloads().remove(p); },
            watch);
        co_await scan;
    }
    if (!done("downloads", alive() ? sum(m.downloads().safe(), [](const DLItem& d) { return d.size; }) : 0))
        co_return;

    running("caches");
    {
        auto scan = settle(
            m.caches().scan(apps, sizes), &m.caches(), [&m](const QSet<QString>& p) { m.caches().remove(p); }, watch);
        co_await scan;
    }
    if (!done("caches", alive() ? sum(m.caches().cleanable(), [](const CacheItem& c) { return c.size; }) : 0))
        co_return;

    running("orphans");
    {
        auto scan = settle(
            m.orphans().scan(apps, sizes), &m.orphans(), [&m](const QSet<QString>& p) { m.orphans().remove(p); },
            watch);
        co_await scan;
    }
    if (!done("orphans", alive() ? m.orphans().total() : 0))
        co_return;

    running("shots");
    {
        auto scan = settle(
            m.screenshots().scan(), &m.screenshots(), [&m](const QSet<QString>& p) { m.screenshots().remove(p); },
            watch);
        co_await scan;
    }
    if (!done("shots", alive() ? sum(m.screenshots().shots(), [](const Shot& s) { return s.size; }) : 0))
        co_return;

    running("extras");
    {
        auto scan = settle(
            m.extras().scan(sizes), &m.extras(), [&m](const QSet<QString>& p) { m.extras().remove(p); }, watch);
        co_await scan;
    }
    if (!done("extras", alive() ? sum(m.extras().installers(), [](const BigInstaller& b) { return b.size; }) +
                                      m.extras().duplicatesTotal()
                                : 0))
        co_return;

    // Developer caches and Final Cut libraries cannot drop paths: a clean-up meanwhile leaves them
    // to be measured again.
    running("dev");
    {
        auto scan = settle(
            m.dev().scan(sizes), &m.dev(), [&m](const QSet<QString>&) { m.dev().setScanned(false); }, watch);
        co_await scan;
    }
    if (!done("dev", alive() ? m.dev().total() : 0))
        co_return;

    running("fcp");
    {
        auto scan = settle(
            m.fcp().scan(sizes), &m.fcp(), [&m](const QSet<QString>&) { m.fcp().setScanned(false); }, watch);
        co_await scan;
    }
    if (!alive())
        co_return;
    const qint64 fcpBytes = sum(m.fcp().libraries(), [](const FCPLibrary& l) { return l.totalAll(); });
    {
        auto scan = settle(
            m.addons().scan(apps, sizes), &m.addons(), [&m](const QSet<QString>& p) { m.addons().remove(p); }, watch);
        co_await scan;
    }
    if (!done("fcp", fcpBytes))
        co_return;

    running("backups");
    {
        auto scan = settle(
            m.backups().scan(sizes), &m.backups(), [&m](const QSet<QString>& p) { m.backups().remove(p); }, watch);
        co_await scan;
    }
    if (!done("backups", alive() ? sum(m.backups().items(), [](const DeviceBackup& b) { return b.size; }) : 0))
        co_return;

    auto finishing = finish(model.get(), token, watch);
    co_await finishing;
}

QCoro::Task<> ReviewStore::finish(AppModel* modelPtr, std::shared_ptr<Run> token,
                                  std::shared_ptr<AppModel::ScanWatch> watch)
{
    const Guarded self(this);
    const Guarded model(modelPtr);
    // Which applications run decides the quiet ones; read off the main thread.
    auto looking = Background::run(m_running);
    const RunningApps running = co_await looking;
    if (self.lost() || model.lost() || token->cancelled)
        co_return;

    const QDateTime now = QDateTime::currentDateTime();
    // The results are handed over in two turns of the event loop, so the window redraws in between
    // and no turn carries them all: first the groups, then the date, the finished phase and the
    // results pane (which builds the pane's view).
    setGroups(ReviewGroups::build(*model, running, now));
    model->updateDiscovered();
    auto nextTurn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await nextTurn;
    if (self.lost() || model.lost() || token->cancelled)
        co_return;
    setFinishedAt(now);
    setPhase(Phase::done);
    // A clean-up or an undo while the review ran leaves the quick scan due.
    if (watch->cleaned.isEmpty() && !watch->invalidated)
        model->setLastScan(QDateTime::currentDateTime());

    switch (model->pane()) {
    case Pane::overview:
        model->setPane(Pane::review);
        break;
    case Pane::review:
        break;
    default:
        model->show(Toast::make(m_groups.isEmpty() ? L("정리할 게 거의 없어요. 깨끗해요!")
                                                   : L("검토가 끝났어요 · %1$@를 찾았어요", Fmt::size(m_total)),
                                Toast::Style::success));
        break;
    }
}

QCoro::Task<> ReviewStore::refreshAfterRestore(AppModel* modelPtr)
{
    if (m_phase != Phase::done)
        co_return;
    const Guarded self(this);
    const Guarded model(modelPtr);
    // Which applications run decides the quiet ones, as in a review; read off the main thread.
    auto looking = Background::run(m_running);
    const RunningApps running = co_await looking;
    if (self.lost() || model.lost() || m_phase != Phase::done)
        co_return;
    QList<ReviewGroup> fresh =
        ReviewGroups::build(*model, running, m_finishedAt.value_or(QDateTime::currentDateTime()));
    // What was shown keeps the user's choice.
    QHash<QString, bool> chosen;
    for (const ReviewGroup& g : std::as_const(m_groups))
        for (const ReviewItem& i : g.items)
            chosen.insert(g.id + QLatin1Char('\n') + i.id, i.selected);
    for (ReviewGroup& g : fresh)
        for (ReviewItem& i : g.items)
            if (const auto was = chosen.constFind(g.id + QLatin1Char('\n') + i.id); was != chosen.cend())
                i.selected = *was;
    setGroups(fresh);
}

} // namespace tidora
