// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "core/Guarded.h"
#include "core/Pane.h"
#include "core/Place.h"
#include "core/StorageInfo.h"
#include "core/TickSource.h"
#include "core/Toast.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tidora {

class AccessStore;
class AddonStore;
class BackupStore;
class CacheStore;
class CatalogStore;
class CategoryStore;
class DownloadsStore;
class ExtraStore;
class FCPStore;
class HistoryStore;
class InstalledAppsStore;
class LargeFilesStore;
class OrphanStore;
class ReviewStore;
class ScreenshotsStore;
class TrashStore;

/// The one root object of the running application: navigation of the main window, the pending
/// clean request, notices, the bookkeeping after clean-ups and the quick scan, and every store,
/// owned for the life of the process. Main thread only; views get it from their parent, code
/// without one reads `current()`.
class AppModel : public QObject {
    Q_OBJECT

public:
    static constexpr int trailLimit = 60;
    /// The optional panes in the order the sidebar shows them.
    static constexpr std::array<Pane, 4> extraPaneOrder{Pane::finalCut, Pane::videoAddons, Pane::backups,
                                                        Pane::developer};

    /// Creates the stores in their fixed order, then reads the discovered panes. `ticks` paces notice
    /// countdowns (a quarter-second timer unless a test hands in its own).
    explicit AppModel(std::shared_ptr<TickSource> ticks = nullptr, QObject* parent = nullptr);
    ~AppModel() override;

    /// The live model; null until the application entry has set it. Not owned.
    static AppModel* current();
    static void setCurrent(AppModel* model);

    // Navigation. Setting the pane or the review group records a place in the trail.
    Pane pane() const { return m_pane; }
    void setPane(Pane pane);
    const std::optional<QString>& reviewGroup() const { return m_reviewGroup; }
    void setReviewGroup(const std::optional<QString>& group);
    /// Visited places, oldest first, at most `trailLimit`.
    const QList<Place>& trail() const { return m_trail; }
    qint64 cursor() const { return m_cursor; }
    /// Shows the place at `index` without recording; out-of-range indexes do nothing. Back is
    /// `go(cursor() - 1)`.
    void go(qint64 index);
    /// Moves one place forward; false when already on the last place.
    bool goForward();
    /// Opens the applications pane on its installed tab with the bundle at `bundlePath` requested.
    void openApp(const QString& bundlePath);

    /// The clean request waiting for confirmation; compared by its identity.
    const std::optional<CleanRequest>& request() const { return m_request; }
    void setRequest(const std::optional<CleanRequest>& request);
    /// Clean-ups, restores and screenshot collections in progress; quitting waits while above 0.
    qint64 cleaningCount() const { return m_cleaningCount; }
    void setCleaningCount(qint64 count);
    /// Set when the process is asked to end (SIGTERM): running clean-ups finish the chunk they are
    /// moving, record it and stop, so quitting does not wait for the rest. Never cleared.
    bool stopping() const { return m_stopping; }
    void stop() { m_stopping = true; }
    bool pickingLanguage() const { return m_pickingLanguage; }
    void setPickingLanguage(bool picking);
    /// Bundle path the applications pane selects when next shown; the pane clears it.
    const std::optional<QString>& requestedAppURL() const { return m_requestedAppURL; }
    void setRequestedAppURL(const std::optional<QString>& bundlePath);
    /// Raised after every undo; open category panes scan again when it changes.
    qint64 restoreVersion() const { return m_restoreVersion; }
    void setRestoreVersion(qint64 version);
    /// When the last quick scan or review finished; none means the quick scan is due.
    const std::optional<QDateTime>& lastScan() const { return m_lastScan; }
    void setLastScan(const std::optional<QDateTime>& when);
    bool isSmartScanning() const { return m_isSmartScanning; }
    void setIsSmartScanning(bool scanning);
    /// Optional panes known to have content.
    const QSet<Pane>& discovered() const { return m_discovered; }
    void setDiscovered(const QSet<Pane>& panes);
    /// Recomputes the discovered panes from the stores and stores them under "discoveredPanes".
    void updateDiscovered();

    // Notices.
    const std::optional<Toast>& toast() const { return m_toast; }
    /// Plain write, without a countdown; `show` is how a notice is normally put on screen.
    void setToast(const std::optional<Toast>& toast);
    /// True while the pointer rests on the notice; pauses its countdown.
    bool toastHovered() const { return m_toastHovered; }
    void setToastHovered(bool hovered);
    /// Replaces the notice on screen and restarts the countdown: 3 s, 12 s with an undo entry, none
    /// for progress. Returns at once. While a problem of the history (a failed save) has not been on
    /// screen for a whole countdown, every notice but a progress one carries it: its message is
    /// added on a line of its own and the notice becomes a warning, its undo kept.
    void show(const Toast& toast);

    // Bookkeeping and the quick scan.
    /// After a clean-up moved `paths`: the stores drop them, Final Cut and developer caches are marked
    /// as not scanned and the quick scan becomes due. An empty set does nothing.
    void didClean(const QSet<QString>& paths);
    /// Marks every category store as not scanned and makes the quick scan due. The review and the
    /// Trash keep what they hold.
    void invalidateAll();
    /// Puts the files of history entry `id` back, with a progress notice and then one telling how it
    /// went; afterwards every category store scans again and `restoreVersion` rises. Does nothing
    /// while that entry is already being restored.
    QCoro::Task<> undo(QUuid id);
    /// Runs the quick scan when it is due and none is running.
    QCoro::Task<> smartScanIfNeeded();
    /// Installed applications first, then caches, Downloads, screenshots and Final Cut together.
    QCoro::Task<> smartScan();

    /// What a scan that is out has to undo when it lands: the paths cleaned and whether the stores
    /// were invalidated since it started (the quick scan and the review keep one each).
    struct ScanWatch {
        QSet<QString> cleaned;
        bool invalidated = false;
        /// Brings a result read from the disk before those clean-ups landed in line with them: it must
        /// not bring back what they moved (`prune` takes it out), nor count as a scan after an
        /// invalidation.
        void settle(CategoryStore& store, const std::function<void(const QSet<QString>&)>& prune) const;
    };
    /// Starts recording clean-ups and invalidations for a scan; `unwatchScans` when it has landed.
    std::shared_ptr<ScanWatch> watchScans();
    void unwatchScans(const std::shared_ptr<ScanWatch>& watch);

    /// Reads the capacity and free space of the home's volume; any thread. The volume itself unless
    /// a test or a screen tool hands in figures of its own, so what the overview shows of the disk
    /// never turns on the machine it runs on.
    using StorageReader = std::function<StorageInfo()>;
    const StorageReader& storageReader() const { return m_storageReader; }
    void setStorageReader(StorageReader reader) { m_storageReader = std::move(reader); }

    // The stores, in the order they are created.
    HistoryStore& history() const { return *m_history; }
    InstalledAppsStore& installed() const { return *m_installed; }
    CacheStore& caches() const { return *m_caches; }
    DownloadsStore& downloads() const { return *m_downloads; }
    ScreenshotsStore& screenshots() const { return *m_screenshots; }
    LargeFilesStore& largeFiles() const { return *m_largeFiles; }
    FCPStore& fcp() const { return *m_fcp; }
    CatalogStore& dev() const { return *m_dev; }
    TrashStore& trash() const { return *m_trash; }
    AccessStore& access() const { return *m_access; }
    ReviewStore& review() const { return *m_review; }
    OrphanStore& orphans() const { return *m_orphans; }
    BackupStore& backups() const { return *m_backups; }
    AddonStore& addons() const { return *m_addons; }
    ExtraStore& extras() const { return *m_extras; }

Q_SIGNALS:
    void paneChanged(tidora::Pane pane);
    void reviewGroupChanged();
    void trailChanged();
    void cursorChanged(qint64 cursor);
    void requestChanged();
    void cleaningCountChanged(qint64 count);
    void pickingLanguageChanged(bool picking);
    void requestedAppURLChanged();
    void restoreVersionChanged(qint64 version);
    void lastScanChanged();
    void isSmartScanningChanged(bool scanning);
    void discoveredChanged();
    void toastChanged();
    void toastHoveredChanged(bool hovered);

private:
    void remember();
    void setCursor(qint64 cursor);
    static QCoro::Task<> countdown(Guarded<AppModel> model, std::shared_ptr<TickSource> ticks, Toast toast,
                                   quint64 serial);
    /// `toast` as it is shown while the history's problem has not been seen (see show).
    Toast carryingHistoryProblem(const Toast& toast);
    static QCoro::Task<> settle(QCoro::Task<> scan, Guarded<CategoryStore> store,
                                std::function<void(const QSet<QString>&)> prune, std::shared_ptr<ScanWatch> watch);

    Pane m_pane = Pane::overview;
    std::optional<QString> m_reviewGroup;
    std::optional<CleanRequest> m_request;
    qint64 m_cleaningCount = 0;
    bool m_stopping = false;
    QList<Place> m_trail{Place{}};
    qint64 m_cursor = 0;
    /// Set while a place from the trail is applied, so applying it records nothing.
    bool m_restoring = false;
    bool m_pickingLanguage = false;
    std::optional<QString> m_requestedAppURL;
    std::optional<Toast> m_toast;
    qint64 m_restoreVersion = 0;
    std::optional<QDateTime> m_lastScan;
    /// The running countdown; 0 for none. A new `show` bumps it, which cancels the previous one.
    quint64 m_toastTask = 0;
    bool m_toastHovered = false;
    /// False from the history's problem until a notice carrying it has run its whole countdown.
    bool m_historyProblemSeen = true;
    std::optional<QUuid> m_historyProblemCarrier;
    bool m_isSmartScanning = false;
    QSet<Pane> m_discovered;

    std::shared_ptr<TickSource> m_ticks;
    StorageReader m_storageReader{&StorageInfo::current};
    std::vector<std::shared_ptr<ScanWatch>> m_scanWatches;

    // Destroyed in reverse order of creation.
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<InstalledAppsStore> m_installed;
    std::unique_ptr<CacheStore> m_caches;
    std::unique_ptr<DownloadsStore> m_downloads;
    std::unique_ptr<ScreenshotsStore> m_screenshots;
    std::unique_ptr<LargeFilesStore> m_largeFiles;
    std::unique_ptr<FCPStore> m_fcp;
    std::unique_ptr<CatalogStore> m_dev;
    std::unique_ptr<TrashStore> m_trash;
    std::unique_ptr<AccessStore> m_access;
    std::unique_ptr<ReviewStore> m_review;
    std::unique_ptr<OrphanStore> m_orphans;
    std::unique_ptr<BackupStore> m_backups;
    std::unique_ptr<AddonStore> m_addons;
    std::unique_ptr<ExtraStore> m_extras;
};

} // namespace tidora
