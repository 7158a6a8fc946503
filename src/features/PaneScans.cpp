// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/PaneScans.h"

#include "features/AppModel.h"
#include "features/CategoryStore.h"
#include "features/addons/AddonStore.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include <array>
#include <vector>

namespace tidora::PaneScans {

namespace {
/// The panes whose stores a restore scans again, with the store each one shows and whether its scan
/// needs the installed applications.
struct RestoreScan {
    Pane pane;
    CategoryStore& (*store)(AppModel&);
    bool needsApps;
};

const std::array<RestoreScan, 8> kRestoreScans{{
    {Pane::apps, [](AppModel& m) -> CategoryStore& { return m.installed(); }, false},
    {Pane::caches, [](AppModel& m) -> CategoryStore& { return m.caches(); }, true},
    {Pane::downloads, [](AppModel& m) -> CategoryStore& { return m.downloads(); }, true},
    {Pane::screenshots, [](AppModel& m) -> CategoryStore& { return m.screenshots(); }, false},
    {Pane::largeFiles, [](AppModel& m) -> CategoryStore& { return m.largeFiles(); }, true},
    {Pane::videoAddons, [](AppModel& m) -> CategoryStore& { return m.addons(); }, true},
    {Pane::backups, [](AppModel& m) -> CategoryStore& { return m.backups(); }, false},
    {Pane::developer, [](AppModel& m) -> CategoryStore& { return m.dev(); }, false},
}};

/// Remembers which stores have scanned, and scans them again after each restore. Owned by the model.
class RestoreFollower : public QObject {
public:
    static constexpr const char* kName = "paneScansRestoreFollower";

    explicit RestoreFollower(AppModel& model) : QObject(&model), m_model(model)
    {
        setObjectName(QLatin1String(kName));
        for (size_t i = 0; i < kRestoreScans.size(); ++i) {
            CategoryStore& store = kRestoreScans[i].store(model);
            m_had[i] = store.scanned();
            connect(&store, &CategoryStore::scannedChanged, this, [this, i](bool scanned) { m_had[i] |= scanned; });
        }
        // The leftovers live under the applications pane with a store of their own.
        m_orphansHad = model.orphans().scanned();
        connect(&model.orphans(), &CategoryStore::scannedChanged, this, [this](bool s) { m_orphansHad |= s; });
        connect(&model, &AppModel::restoreVersionChanged, this, &RestoreFollower::restored);
    }

private:
    void restored()
    {
        // A scan under way read the disk before the restore: it starts again too.
        QList<Pane> withoutApps;
        QList<Pane> withApps;
        const bool orphans = m_orphansHad || m_model.orphans().isScanning();
        bool apps = orphans;
        for (size_t i = 0; i < kRestoreScans.size(); ++i) {
            const RestoreScan& s = kRestoreScans[i];
            if (!m_had[i] && !s.store(m_model).isScanning())
                continue;
            if (s.needsApps)
                withApps << s.pane;
            else if (s.pane != Pane::apps)
                withoutApps << s.pane;
            apps = apps || s.needsApps || s.pane == Pane::apps;
        }
        rescan(&m_model, withoutApps, apps, withApps, orphans);
    }

    /// The scans that need no applications at once; the applications once (a restore may have
    /// brought one back), then the scans that need them, all together; then the review finds its
    /// results again in what they found.
    static QCoro::Task<> rescan(Guarded<AppModel> model, QList<Pane> withoutApps, bool apps, QList<Pane> withApps,
                                bool orphans)
    {
        std::vector<QCoro::Task<>> scans;
        for (const Pane pane : std::as_const(withoutApps))
            scans.push_back(run(model, pane));
        if (apps) {
            auto listing = model->installed().scan();
            co_await listing;
            if (model.lost())
                co_return;
            for (const Pane pane : std::as_const(withApps))
                scans.push_back(run(model, pane));
            if (orphans)
                scans.push_back(model->orphans().scan(model->installed().apps()));
        }
        for (QCoro::Task<>& scan : scans) {
            co_await scan;
            if (model.lost())
                co_return;
        }
        auto review = model->review().refreshAfterRestore(model.get());
        co_await review;
    }

    AppModel& m_model;
    std::array<bool, kRestoreScans.size()> m_had{};
    bool m_orphansHad = false;
};
} // namespace

QCoro::Task<> afterApps(Guarded<AppModel> model, std::function<QCoro::Task<>(AppModel&)> scan)
{
    if (model.lost())
        co_return;
    auto listing = model->installed().scanIfNeeded();
    co_await listing;
    if (model.lost())
        co_return;
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    auto scanning = scan(*model);
    co_await scanning;
}

QCoro::Task<> run(Guarded<AppModel> model, Pane pane)
{
    if (model.lost())
        co_return;
    // Each task is named before it is awaited: g++ 12 destroys temporaries inside a co_await twice.
    switch (pane) {
    case Pane::apps: {
        auto scanning = model->installed().scan();
        co_await scanning;
        break;
    }
    case Pane::caches: {
        auto scanning = afterApps(model, [](AppModel& m) { return m.caches().scan(m.installed().apps()); });
        co_await scanning;
        break;
    }
    case Pane::downloads: {
        auto scanning = afterApps(model, [](AppModel& m) { return m.downloads().scan(m.installed().apps()); });
        co_await scanning;
        break;
    }
    case Pane::screenshots: {
        auto scanning = model->screenshots().scan();
        co_await scanning;
        break;
    }
    case Pane::largeFiles: {
        auto scanning = afterApps(model, [](AppModel& m) { return m.largeFiles().scan(m.installed().apps()); });
        co_await scanning;
        break;
    }
    case Pane::videoAddons: {
        auto scanning = afterApps(model, [](AppModel& m) { return m.addons().scan(m.installed().apps()); });
        co_await scanning;
        break;
    }
    case Pane::backups: {
        auto scanning = model->backups().scan();
        co_await scanning;
        break;
    }
    case Pane::developer: {
        auto scanning = model->dev().scan();
        co_await scanning;
        break;
    }
    case Pane::finalCut: {
        auto scanning = model->fcp().scan();
        co_await scanning;
        break;
    }
    default:
        break;
    }
}

void followRestores(AppModel& model)
{
    if (!model.findChild<QObject*>(QLatin1String(RestoreFollower::kName), Qt::FindDirectChildrenOnly))
        new RestoreFollower(model);
}

} // namespace tidora::PaneScans
