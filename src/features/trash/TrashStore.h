// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/trash/TrashInfo.h"
#include "features/trash/TrashSizeCache.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tidora {

class Trash;

/// The measured Trash folders, for the overview's Trash card, the empty-Trash sheet and the history
/// pane. Measures only while someone watches (`start`/`stop`, every 5 s) or asks (`refresh`), and
/// notices when the Trash was emptied outside Tidora so the space freed can be shown for a moment.
/// Main thread; created without disk work or timer, owned by the application model. The size cache
/// is the one piece shared with the background pool, under its own lock.
class TrashStore : public QObject {
    Q_OBJECT

public:
    /// What one measurement brings back: the Trash, and what the startup volume has free.
    struct Measurement {
        TrashInfo info;
        qint64 available = 0;
    };
    /// Runs on the background pool with the store's cache.
    using Measure = std::function<Measurement(TrashSizeCache&)>;
    using Clock = std::function<QDateTime()>;

    /// How emptying the Trash ended. Only `success` and `failed` come from Tidora's own emptier: it asks
    /// nobody for permission and cannot be cancelled; the other two stay for the sheet's sake.
    struct EmptyOutcome {
        enum class Kind { success, notAllowed, cancelled, failed };
        Kind kind = Kind::success;
        QString message; ///< for `failed`: the system's words for what stayed, possibly empty
        bool operator==(const EmptyOutcome&) const = default;
    };

    static constexpr std::chrono::milliseconds interval{5000};
    static constexpr std::chrono::milliseconds freedHold{8000};
    /// A fall of the Trash up to this size is not taken for an emptying.
    static constexpr qint64 dropThreshold = 20'000'000;

    explicit TrashStore(QObject* parent = nullptr);

    const TrashInfo& info() const { return m_info; }
    /// True once the first measurement has completed; never returns to false.
    bool loaded() const { return m_loaded; }
    /// Bytes freed by an emptying noticed outside Tidora; set for about 8 s.
    const std::optional<qint64>& freed() const { return m_freed; }
    /// A measurement is in progress.
    bool running() const { return m_running; }
    /// Until this moment a fall of the Trash size is not reported as an emptied Trash (a restore
    /// moving files out would look like one). Starts in the distant past.
    QDateTime ignoreDropsUntil() const { return m_ignoreDropsUntil; }
    void setIgnoreDropsUntil(const QDateTime& until);
    int users() const { return m_users; }
    bool timerRunning() const { return m_timer != nullptr; }

    /// One more watcher: measures now and keeps a 5 s timer running while anyone watches.
    void start();
    /// One watcher fewer (never below none); the last one stops the timer.
    void stop();
    /// Measures the Trash folders on the background pool and publishes the figures; returns at once
    /// while a refresh is already running. Never fails.
    QCoro::Task<> refresh();
    /// Waits for a measurement in progress to end, then measures, so the figures reflect now.
    QCoro::Task<> measureNow();

    /// Deletes everything in this user's Trash folders for good, on the background pool.
    QCoro::Task<EmptyOutcome> empty();

    /// The figures of the Trash folders `trash` lists. Blocking; background pool only.
    static TrashInfo scan(TrashSizeCache& cache);
    static TrashInfo scan(TrashSizeCache& cache, const Trash& trash);
    /// Shows the home Trash in the file manager; one that cannot be started is said in a notice.
    static void openInFinder();

    /// Whether going from `before` to `after` means the Trash was emptied outside Tidora: not on the
    /// first measurement, both readable, a fall above `dropThreshold` of which half is less than the
    /// space gained, and past `ignoreUntil`.
    static bool emptiedElsewhere(bool loaded, const TrashInfo& before, const TrashInfo& after, qint64 gain,
                                 const QDateTime& now, const QDateTime& ignoreUntil);

    // Seams for tests: what a measurement reads, what the time is, how long `freed` stays, and the
    // Trash folders that emptying works on.
    void setMeasure(Measure measure) { m_measure = std::move(measure); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setFreedHold(std::chrono::milliseconds hold) { m_freedHold = hold; }
    void setTrash(const Trash* trash) { m_trash = trash; }
    TrashSizeCache& cache() const { return *m_cache; }

Q_SIGNALS:
    void infoChanged();
    void loadedChanged(bool loaded);
    void freedChanged();
    void runningChanged(bool running);

private:
    void apply(const Measurement& m);
    void setInfo(const TrashInfo& info);
    void setLoaded(bool loaded);
    void setFreed(const std::optional<qint64>& freed);
    void setRunning(bool running);

    TrashInfo m_info;
    bool m_loaded = false;
    std::optional<qint64> m_freed;
    QTimer* m_timer = nullptr;
    int m_users = 0;
    bool m_running = false;
    QDateTime m_ignoreDropsUntil;
    qint64 m_lastAvailable = 0;
    const std::shared_ptr<TrashSizeCache> m_cache = std::make_shared<TrashSizeCache>();

    Measure m_measure;
    Clock m_clock;
    std::chrono::milliseconds m_freedHold = freedHold;
    const Trash* m_trash = nullptr;
};

} // namespace tidora
