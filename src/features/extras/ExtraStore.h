// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/CategoryStore.h"
#include "features/extras/BigInstaller.h"
#include "features/extras/DuplicateSet.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tidora {

class ScanSizes;

/// Large installers, duplicate files, local snapshots and purgeable space: the findings the review
/// shows without a pane of their own. Main thread; the searches and the tools run on the
/// background pool. Overlapping scans are allowed and only the newest one publishes.
class ExtraStore : public CategoryStore {
    Q_OBJECT

public:
    /// What one scan finds.
    struct Findings {
        QList<BigInstaller> installers;
        QList<DuplicateSet> duplicates;
        QStringList snapshots;
        /// False when the snapshot listing gave no answer (no Time Machine tool here).
        bool snapshotsKnown = true;
        /// Nothing when the system cannot tell.
        std::optional<qint64> purgeable = 0;

        bool operator==(const Findings&) const = default;
    };
    /// Runs on the background pool.
    using Scanner = std::function<Findings()>;

    explicit ExtraStore(QObject* parent = nullptr);

    /// The whole search of the current home: installers, duplicates of at least a megabyte in the
    /// default roots, the snapshot listing and the purgeable bytes. Blocking; any thread.
    static Findings collect(ScanSizes* sizes = nullptr);

    const QList<BigInstaller>& installers() const { return m_installers; }
    void setInstallers(const QList<BigInstaller>& installers);
    const QList<DuplicateSet>& duplicates() const { return m_duplicates; }
    void setDuplicates(const QList<DuplicateSet>& duplicates);
    /// Local snapshot dates as the system tool prints them.
    const QStringList& snapshots() const { return m_snapshots; }
    void setSnapshots(const QStringList& snapshots);
    /// Whether the last scan could list the snapshots at all; `snapshots` is empty when it could not.
    bool snapshotsKnown() const { return m_snapshotsKnown; }
    void setSnapshotsKnown(bool known);
    /// Nothing when the system cannot tell what it could free.
    std::optional<qint64> purgeable() const { return m_purgeable; }
    void setPurgeable(std::optional<qint64> bytes);
    /// Bytes the duplicate sets give back: each set's size times its extras.
    qint64 duplicatesTotal() const;

    /// Searches and, when no newer scan has started meanwhile, publishes the four findings in one
    /// change (less what was cleaned since the scan began), then sets `scanned` and clears
    /// `isScanning`. A superseded scan's caller resumes once the newest has published. Never fails.
    /// `sizes`: the folder sizes of the review under way.
    QCoro::Task<> scan(std::shared_ptr<ScanSizes> sizes = {});
    /// Thins the local snapshots on the background pool; true exactly when the tool succeeded. The
    /// store does not rescan by itself.
    QCoro::Task<bool> thinSnapshots();

    /// Drops cleaned installers and cleaned copies; a set whose kept copy was cleaned, or that has no
    /// loose copy left, goes. A scan running meanwhile leaves these paths out of its result too.
    void remove(const QSet<QString>& paths);

    void setScanner(Scanner scanner);

Q_SIGNALS:
    void installersChanged();
    void duplicatesChanged();
    void snapshotsChanged();
    void purgeableChanged();

private:
    QList<BigInstaller> m_installers;
    QList<DuplicateSet> m_duplicates;
    QStringList m_snapshots;
    bool m_snapshotsKnown = true;
    std::optional<qint64> m_purgeable = 0;
    std::function<Findings(ScanSizes* sizes)> m_scanner;
    /// Paths cleaned while a scan was out: its result was read before they moved.
    QSet<QString> m_cleanedMeanwhile;
};

} // namespace tidora
