// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/finalcut/FCPLibrary.h"
#include "platform/RunningApps.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

namespace tidora {

class ScanSizes;

/// The Final Cut Pro libraries that hold cache media, the kinds the user wants cleaned and the
/// libraries the user chose, for the Final Cut pane, the overview, the sidebar and the review. It
/// never moves anything and has no removal by path: after a clean-up it is marked as not scanned.
/// Main thread; the search's walk and the measuring run on the background pool. Overlapping scans
/// are allowed and only the newest one publishes.
class FCPStore : public CategoryStore {
    Q_OBJECT

public:
    /// The search for library bundles on the whole computer; main thread, never fails.
    using Search = std::function<QCoro::Task<QStringList>()>;
    /// From the search's finds to every analysed library, largest first; runs on the background pool.
    using Scanner = std::function<QList<FCPLibrary>(const QStringList& found)>;

    explicit FCPStore(QObject* parent = nullptr);

    /// Bundles whose name ends in ".fcpbundle" (any case) on the computer, as the search finds them.
    static QCoro::Task<QStringList> search();
    /// What the scan makes of the search's finds on the current home (FCPScan::collect).
    static QList<FCPLibrary> collect(const QStringList& found, ScanSizes* sizes = nullptr);
    /// Whether Final Cut Pro, or else its trial, is among `running`.
    static bool fcpRunning(const RunningApps& running);
    /// The two bundle identifiers of Final Cut Pro, the full one first.
    static const QStringList& fcpBundleIds();

    /// The libraries with at least one byte of cache media, largest first.
    const QList<FCPLibrary>& libraries() const { return m_libraries; }
    /// Every assignment notifies, equal or not.
    void setLibraries(const QList<FCPLibrary>& libraries);
    /// Flips the choice of the first library with this path; nothing when none has it.
    void toggle(const QString& path);
    /// Chooses or clears every library (one change).
    void setAllSelected(bool selected);
    /// The kinds the user wants cleaned; render and analysis at start, never stored.
    const QSet<FCPKind>& enabled() const { return m_enabled; }
    void setEnabled(const QSet<FCPKind>& kinds);
    /// Libraries the last scan found and measured, those without cache media included.
    int foundCount() const { return m_foundCount; }
    void setFoundCount(int count);
    /// Render and analysis bytes over every library, whatever is enabled or selected.
    qint64 cleanableTotal() const;

    /// Searches, measures and, unless a newer scan has started meanwhile, publishes: the found
    /// count, the libraries with cache media keeping the choice made for each path meanwhile (a new
    /// one starts chosen), then `scanned`; `isScanning` falls with the newest scan's publication.
    /// Never fails. `sizes`: the folder sizes of the review under way.
    QCoro::Task<> scan(std::shared_ptr<ScanSizes> sizes = {});

    void setSearch(Search search);
    void setScanner(Scanner scanner);

Q_SIGNALS:
    void librariesChanged();
    void enabledChanged();
    void foundCountChanged(int count);

private:
    void publish(const QList<FCPLibrary>& found);

    QList<FCPLibrary> m_libraries;
    QSet<FCPKind> m_enabled{FCPKind::render, FCPKind::analysis};
    int m_foundCount = 0;
    Search m_search;
    std::function<QList<FCPLibrary>(const QStringList& found, ScanSizes* sizes)> m_scanner;
    /// Raised by every scan; a scan publishes only while it is still the latest.
};

} // namespace tidora
