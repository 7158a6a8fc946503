// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AppModel.h"

#include "core/AppPaths.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/PaneScans.h"
#include "features/addons/AddonStore.h"
#include "features/apps/AppScan.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/developer/DevCatalog.h"
#include "features/downloads/DownloadsStore.h"
#include "features/extras/ExtraStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/largefiles/LargeFilesStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/settings/AccessStore.h"
#include "features/trash/TrashStore.h"

#include <QStringList>

namespace tidora {

namespace {
AppModel* s_current = nullptr;

const QString kDiscoveredPanes = QStringLiteral("discoveredPanes");
const QString kAppsTab = QStringLiteral("appsTab");
} // namespace

AppModel::AppModel(std::shared_ptr<TickSource> ticks, QObject* parent)
    : QObject(parent), m_ticks(ticks ? std::move(ticks) : TickSource::timer())
{
    // The history store lives in the core and cannot see the model; it raises the busy counter of
    // whichever model is current while a restore runs.
    HistoryStore::setBusyCounter([](int delta) {
        if (AppModel* model = AppModel::current())
            model->setCleaningCount(model->cleaningCount() + delta);
    });
    m_history = std::make_unique<HistoryStore>();
    // A history file that could not be used as it was, or a save that failed, is never passed over
    // silently: said at once, and carried by the notices that follow until one has run its time.
    connect(m_history.get(), &HistoryStore::problemChanged, this, [this] {
        m_historyProblemSeen = m_history->problem().isEmpty();
        if (m_historyProblemSeen)
            return;
        // A notice with undo on screen keeps its undo and says the problem too.
        if (m_toast && m_toast->style != Toast::Style::progress)
            show(*m_toast);
        else
            show(Toast::make(m_history->problem(), Toast::Style::warning));
    });
    m_installed = std::make_unique<InstalledAppsStore>();
    m_installed->setScanner([] { return AppScan::enumerate(); });
    m_caches = std::make_unique<CacheStore>();
    m_downloads = std::make_unique<DownloadsStore>();
    m_screenshots = std::make_unique<ScreenshotsStore>();
    m_largeFiles = std::make_unique<LargeFilesStore>();
    m_fcp = std::make_unique<FCPStore>();
    m_dev = std::make_unique<CatalogStore>(std::nullopt, &DevCatalog::items);
    m_trash = std::make_unique<TrashStore>();
    m_access = std::make_unique<AccessStore>();
    m_review = std::make_unique<ReviewStore>();
    m_orphans = std::make_unique<OrphanStore>();
    m_backups = std::make_unique<BackupStore>();
    m_addons = std::make_unique<AddonStore>();
    m_extras = std::make_unique<ExtraStore>();
    // A restore scans again at once what the panes had shown, wherever the window is.
    PaneScans::followRestores(*this);

    const QStringList raw = AppPaths::defaults()->value(kDiscoveredPanes).toStringList();
    for (const QString& text : raw)
        if (const auto pane = Panes::fromRaw(text))
            m_discovered.insert(*pane);
}

AppModel::~AppModel()
{
    if (s_current == this)
        s_current = nullptr;
}

AppModel* AppModel::current()
{
    return s_current;
}

void AppModel::setCurrent(AppModel* model)
{
    s_current = model;
}

// ---- navigation ----

void AppModel::setPane(Pane pane)
{
    if (m_pane == pane)
        return;
    m_pane = pane;
    // Leaving the review closes its open group without recording a place of its own.
    if (pane != Pane::review && !m_restoring && m_reviewGroup) {
        m_restoring = true;
        setReviewGroup(std::nullopt);
        m_restoring = false;
    }
    remember();
    Q_EMIT paneChanged(pane);
}

void AppModel::setReviewGroup(const std::optional<QString>& group)
{
    if (m_reviewGroup == group)
        return;
    m_reviewGroup = group;
    Q_EMIT reviewGroupChanged();
    remember();
}

void AppModel::setCursor(qint64 cursor)
{
    if (m_cursor == cursor)
        return;
    m_cursor = cursor;
    Q_EMIT cursorChanged(cursor);
}

void AppModel::remember()
{
    if (m_restoring)
        return;
    const Place place{m_pane, m_reviewGroup};
    if (m_cursor >= 0 && m_cursor < m_trail.size() && m_trail.at(m_cursor) == place)
        return;
    m_trail.resize(m_cursor + 1); // the forward part goes
    m_trail.append(place);
    if (m_trail.size() <= trailLimit) {
        Q_EMIT trailChanged();
        setCursor(m_cursor + 1);
    } else {
        m_trail.removeFirst(); // the cursor now designates the new place
        Q_EMIT trailChanged();
    }
}

void AppModel::go(qint64 index)
{
    if (index < 0 || index >= m_trail.size())
        return;
    const Place place = m_trail.at(index);
    m_restoring = true;
    setCursor(index);
    setPane(place.pane);
    setReviewGroup(place.group);
    m_restoring = false;
}

bool AppModel::goForward()
{
    if (m_cursor >= m_trail.size() - 1)
        return false;
    go(m_cursor + 1);
    return true;
}

void AppModel::openApp(const QString& bundlePath)
{
    AppPaths::defaults()->setValue(kAppsTab, QStringLiteral("installed"));
    setRequestedAppURL(bundlePath);
    setPane(Pane::apps);
}

// ---- plain properties ----

void AppModel::setRequest(const std::optional<CleanRequest>& request)
{
    const bool same = request.has_value() == m_request.has_value() && (!request || request->id == m_request->id);
    if (same)
        return;
    m_request = request;
    Q_EMIT requestChanged();
}

void AppModel::setCleaningCount(qint64 count)
{
    if (m_cleaningCount == count)
        return;
    m_cleaningCount = count;
    Q_EMIT cleaningCountChanged(count);
}

void AppModel::setPickingLanguage(bool picking)
{
    if (m_pickingLanguage == picking)
        return;
    m_pickingLanguage = picking;
    Q_EMIT pickingLanguageChanged(picking);
}

void AppModel::setRequestedAppURL(const std::optional<QString>& bundlePath)
{
    if (m_requestedAppURL == bundlePath)
        return;
    m_requestedAppURL = bundlePath;
    Q_EMIT requestedAppURLChanged();
}

void AppModel::setRestoreVersion(qint64 version)
{
    if (m_restoreVersion == version)
        return;
    m_restoreVersion = version;
    Q_EMIT restoreVersionChanged(version);
}

void AppModel::setLastScan(const std::optional<QDateTime>& when)
{
    if (m_lastScan == when)
        return;
    m_lastScan = when;
    Q_EMIT lastScanChanged();
}

void AppModel::setIsSmartScanning(bool scanning)
{
    if (m_isSmartScanning == scanning)
        return;
    m_isSmartScanning = scanning;
    Q_EMIT isSmartScanningChanged(scanning);
}

void AppModel::setDiscovered(const QSet<Pane>& panes)
{
    if (m_discovered == panes)
        return;
    m_discovered = panes;
    Q_EMIT discoveredChanged();
}

void AppModel::updateDiscovered()
{
    QSet<Pane> found;
    if (m_fcp->foundCount() > 0)
        found.insert(Pane::finalCut);
    if (m_addons->itemCount() > 0 || !m_addons->leftovers().isEmpty())
        found.insert(Pane::videoAddons);
    if (!m_backups->items().isEmpty())
        found.insert(Pane::backups);
    if (!m_dev->items().isEmpty())
        found.insert(Pane::developer);
    setDiscovered(found);

    QStringList raw;
    for (Pane pane : found)
        raw << Panes::rawValue(pane);
    raw.sort();
    // Saving waits for the disk, on the window's thread; most finished scans find the same panes.
    const auto defaults = AppPaths::defaults();
    QStringList stored = defaults->value(kDiscoveredPanes).toStringList();
    stored.sort();
    if (stored != raw || !defaults->contains(kDiscoveredPanes))
        defaults->setValue(kDiscoveredPanes, raw);
}

// ---- notices ----

void AppModel::setToast(const std::optional<Toast>& toast)
{
    if (m_toast == toast)
        return;
    // The pause belongs to the notice the pointer rests on; a new notice, or none, starts unpaused.
    const bool sameNotice = m_toast && toast && m_toast->id == toast->id;
    m_toast = toast;
    if (!sameNotice)
        setToastHovered(false);
    Q_EMIT toastChanged();
}

void AppModel::setToastHovered(bool hovered)
{
    if (m_toastHovered == hovered)
        return;
    m_toastHovered = hovered;
    Q_EMIT toastHoveredChanged(hovered);
}

void AppModel::show(const Toast& toast)
{
    const Toast shown = carryingHistoryProblem(toast);
    setToast(shown);
    // A new serial is what cancels the countdown of the notice being replaced.
    m_toastTask += 1;
    countdown(this, m_ticks, shown, m_toastTask);
}

Toast AppModel::carryingHistoryProblem(const Toast& toast)
{
    const QString& problem = m_history->problem();
    if (m_historyProblemSeen || problem.isEmpty() || toast.style == Toast::Style::progress)
        return toast;
    Toast carrier = toast;
    if (!carrier.message.contains(problem))
        carrier.message = carrier.message.isEmpty() ? problem : carrier.message + QLatin1Char('\n') + problem;
    carrier.style = Toast::Style::warning;
    m_historyProblemCarrier = carrier.id;
    return carrier;
}

QCoro::Task<> AppModel::countdown(Guarded<AppModel> model, std::shared_ptr<TickSource> ticks, Toast toast,
                                  quint64 serial)
{
    if (toast.style == Toast::Style::progress)
        co_return;
    // Counted in ticks of 0.25 s: 3 s plain, 12 s when the notice offers undo.
    int remaining = toast.undoEntry ? 48 : 12;
    for (;;) {
        co_await ticks->tick();
        if (model.lost() || model->m_toastTask != serial)
            co_return;
        if (!model->m_toastHovered)
            --remaining;
        if (remaining <= 0)
            break;
    }
    // Only the notice this countdown was started for; one put there by someone else stays.
    if (model->m_toast && model->m_toast->id == toast.id) {
        // Its whole time on screen, with no confirmation sheet over the window: the problem it
        // carried has been seen. Behind a sheet it goes on to the next notice, its result's.
        if (model->m_historyProblemCarrier == toast.id && !model->m_request)
            model->m_historyProblemSeen = true;
        model->setToast(std::nullopt);
    }
}

// ---- bookkeeping and the quick scan ----

void AppModel::didClean(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    for (const auto& watch : m_scanWatches)
        watch->cleaned.unite(paths);
    m_review->forgetSizes();
    m_installed->remove(paths);
    m_caches->remove(paths);
    m_downloads->remove(paths);
    m_screenshots->remove(paths);
    m_largeFiles->remove(paths);
    m_orphans->remove(paths);
    m_backups->remove(paths);
    m_addons->remove(paths);
    m_extras->remove(paths);
    m_review->remove(paths);
    // These two cannot drop items by path; they are measured again when next shown.
    m_fcp->setScanned(false);
    m_dev->setScanned(false);
    setLastScan(std::nullopt);
}

void AppModel::invalidateAll()
{
    for (const auto& watch : m_scanWatches)
        watch->invalidated = true;
    m_review->forgetSizes();
    const std::array<CategoryStore*, 11> stores{
        m_installed.get(), m_caches.get(), m_downloads.get(), m_screenshots.get(), m_largeFiles.get(), m_orphans.get(),
        m_backups.get(),   m_fcp.get(),    m_dev.get(),       m_addons.get(),      m_extras.get()};
    for (CategoryStore* store : stores)
        store->setScanned(false);
    setLastScan(std::nullopt);
}

QCoro::Task<> AppModel::undo(QUuid id)
{
    if (m_history->restoring().contains(id))
        co_return;
    show(Toast::make(L("되돌리는 중…"), Toast::Style::progress));
    // The restore empties part of the Trash; that fall is not the user emptying it.
    m_trash->setIgnoreDropsUntil(QDateTime::currentDateTime().addSecs(15));

    const Guarded self(this);
    // Named, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    QCoro::Task<int> restoring = m_history->restore(id);
    const int failed = co_await restoring;
    if (self.lost())
        co_return;
    invalidateAll();
    setRestoreVersion(m_restoreVersion + 1);

    const int renamed = m_history->lastRenamed();
    QString message;
    Toast::Style style = Toast::Style::warning;
    if (failed != 0) {
        message = L("%1$@개는 되돌리지 못했어요 · 정리 이력에서 다시 시도할 수 있어요", Count(failed));
    } else if (renamed < 1) {
        message = L("되돌렸어요. 원래 있던 자리로 옮겼어요");
        style = Toast::Style::success;
    } else {
        message = L("되돌렸어요. %1$@개는 같은 이름이 있어서 이름 뒤에 (2)를 붙였어요", Count(renamed));
    }
    show(Toast::make(message, style));
}

QCoro::Task<> AppModel::smartScanIfNeeded()
{
    if (m_lastScan || m_isSmartScanning)
        co_return;
    co_await smartScan();
}

QCoro::Task<> AppModel::smartScan()
{
    const Guarded self(this);
    const auto watch = watchScans();
    setIsSmartScanning(true);

    // Every task is named before it is awaited: g++ 12 destroys temporaries inside a co_await twice.
    auto installed = settle(
        m_installed->scan(), m_installed.get(), [this](const QSet<QString>& p) { m_installed->remove(p); }, watch);
    co_await installed;
    if (self.lost())
        co_return;
    const QList<InstalledApp> apps = m_installed->apps();

    // All four run together; each is settled as soon as it lands, then they are awaited in order.
    auto caches = settle(
        m_caches->scan(apps), m_caches.get(), [this](const QSet<QString>& p) { m_caches->remove(p); }, watch);
    auto downloads = settle(
        m_downloads->scan(apps), m_downloads.get(), [this](const QSet<QString>& p) { m_downloads->remove(p); }, watch);
    auto shots = settle(
        m_screenshots->scan(), m_screenshots.get(), [this](const QSet<QString>& p) { m_screenshots->remove(p); },
        watch);
    auto fcp = settle(
        m_fcp->scan(), m_fcp.get(), [this](const QSet<QString>&) { m_fcp->setScanned(false); }, watch);
    co_await caches;
    co_await downloads;
    co_await shots;
    co_await fcp;
    if (self.lost())
        co_return;

    unwatchScans(watch);
    // A clean-up or an invalidation that landed meanwhile keeps the quick scan due.
    if (watch->cleaned.isEmpty() && !watch->invalidated)
        setLastScan(QDateTime::currentDateTime());
    setIsSmartScanning(false);
}

std::shared_ptr<AppModel::ScanWatch> AppModel::watchScans()
{
    auto watch = std::make_shared<ScanWatch>();
    m_scanWatches.push_back(watch);
    return watch;
}

void AppModel::unwatchScans(const std::shared_ptr<ScanWatch>& watch)
{
    std::erase(m_scanWatches, watch);
}

QCoro::Task<> AppModel::settle(QCoro::Task<> scan, Guarded<CategoryStore> store,
                               std::function<void(const QSet<QString>&)> prune, std::shared_ptr<ScanWatch> watch)
{
    co_await scan;
    // The store goes with the model, and `prune` holds the model.
    if (store.lost())
        co_return;
    watch->settle(*store, prune);
}

void AppModel::ScanWatch::settle(CategoryStore& store, const std::function<void(const QSet<QString>&)>& prune) const
{
    if (!cleaned.isEmpty())
        prune(cleaned);
    if (invalidated)
        store.setScanned(false);
}

} // namespace tidora
