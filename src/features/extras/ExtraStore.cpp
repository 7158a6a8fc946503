// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraStore.h"

#include "core/Background.h"
#include "core/Guarded.h"
#include "features/extras/ExtraScan.h"
#include "platform/ToolRunner.h"

#include <QCoroFuture>

namespace tidora {

namespace {

// Runs the search for extras on the background pool and publishes the result with change signals.
// scan() takes a generation number, waits for the scanner, drops the result if a newer scan has
// begun, and otherwise filters, stores and announces it. remove() can run while a scan is out, so
// both share m_cleanedMeanwhile: paths removed in that time are filtered from the result as well
// as from the lists already held. The two pruning helpers do that filtering for both.
QList<BigInstaller> prunedInstallers(const QList<BigInstaller>& installers, const QSet<QString>& paths)
{
    QList<BigInstaller> kept;
    for (const BigInstaller& installer : installers)
        if (!CategoryStore::isCovered(installer.url, paths))
            kept << installer;
    return kept;
}

QList<DuplicateSet> prunedDuplicates(const QList<DuplicateSet>& sets, const QSet<QString>& paths)
{
    QList<DuplicateSet> kept;
    // Taken by value, so trimming the extras leaves the caller's set as it was.
    for (DuplicateSet set : sets) {
        // Without its kept copy the set no longer proves the others are spare.
        if (CategoryStore::isCovered(set.keep, paths))
            continue;
        set.extras.removeIf([&paths](const QString& copy) { return CategoryStore::isCovered(copy, paths); });
        if (!set.extras.isEmpty())
            kept << set;
    }
    return kept;
}

} // namespace

ExtraStore::ExtraStore(QObject* parent) : CategoryStore(parent), m_scanner(&ExtraStore::collect) {}

// Only the installer search uses the shared folder sizes. A listing that failed becomes an empty
// list here, so snapshotsKnown has to carry the difference.
ExtraStore::Findings ExtraStore::collect(ScanSizes* sizes)
{
    Findings f;
    f.installers = ExtraScan::installers(sizes);
    f.duplicates = ExtraScan::duplicates(std::nullopt, ExtraScan::duplicateMinimum);
    const std::optional<QStringList> snapshots = ExtraScan::snapshotDates();
    f.snapshots = snapshots.value_or(QStringList());
    // Without Time Machine on the system there are no local snapshots to doubt; only a tool that is
    // there and gives no answer leaves them unknown.
    f.snapshotsKnown = snapshots.has_value() || !ToolRunner::present(QString::fromLatin1(ExtraScan::timeMachineTool));
    f.purgeable = ExtraScan::purgeableBytes();
    return f;
}

void ExtraStore::setInstallers(const QList<BigInstaller>& installers)
{
    if (m_installers == installers)
        return;
    m_installers = installers;
    Q_EMIT installersChanged();
}

void ExtraStore::setDuplicates(const QList<DuplicateSet>& duplicates)
{
    if (m_duplicates == duplicates)
        return;
    m_duplicates = duplicates;
    Q_EMIT duplicatesChanged();
}

void ExtraStore::setSnapshots(const QStringList& snapshots)
{
    if (m_snapshots == snapshots)
        return;
    m_snapshots = snapshots;
    Q_EMIT snapshotsChanged();
}

// Shares snapshotsChanged with the dates, so a listener on that one signal hears of either change;
// setting both can emit twice.
void ExtraStore::setSnapshotsKnown(bool known)
{
    if (m_snapshotsKnown == known)
        return;
    m_snapshotsKnown = known;
    Q_EMIT snapshotsChanged();
}

void ExtraStore::setPurgeable(std::optional<qint64> bytes)
{
    if (m_purgeable == bytes)
        return;
    m_purgeable = bytes;
    Q_EMIT purgeableChanged();
}

qint64 ExtraStore::duplicatesTotal() const
{
    qint64 total = 0;
    for (const DuplicateSet& set : m_duplicates)
        total += set.reclaimable();
    return total;
}

QCoro::Task<> ExtraStore::scan(std::shared_ptr<ScanSizes> sizes)
{
    const Guarded self(this);
    // Paths recorded for a scan still out survive a second scan() call; the set starts afresh only
    // when none is running.
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, sizes] { return scanner(sizes.get()); });
    Findings found = co_await work;
    // The store may have been destroyed during the wait, so no member is touched before this test.
    // The job itself uses its own copy of the scanner and a share in the sizes.
    if (self.lost())
        co_return;
    // A superseded result is dropped, but its caller still waits, so it resumes to find the newest
    // figures in place.
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    found.installers = prunedInstallers(found.installers, m_cleanedMeanwhile);
    found.duplicates = prunedDuplicates(found.duplicates, m_cleanedMeanwhile);
    m_cleanedMeanwhile.clear();

    // All four are in place before anyone hears of one, so no observer sees half a scan.
    const bool installers = std::exchange(m_installers, found.installers) != found.installers;
    const bool duplicates = std::exchange(m_duplicates, found.duplicates) != found.duplicates;
    // The single | makes both exchanges run; with || a change in the dates would skip storing
    // m_snapshotsKnown.
    const bool snapshots = (std::exchange(m_snapshots, found.snapshots) != found.snapshots) |
                           (std::exchange(m_snapshotsKnown, found.snapshotsKnown) != found.snapshotsKnown);
    const bool purgeable = std::exchange(m_purgeable, found.purgeable) != found.purgeable;
    if (installers)
        Q_EMIT installersChanged();
    if (duplicates)
        Q_EMIT duplicatesChanged();
    if (snapshots)
        Q_EMIT snapshotsChanged();
    if (purgeable)
        Q_EMIT purgeableChanged();
    endScan();
}

QCoro::Task<bool> ExtraStore::thinSnapshots()
{
    auto work = Background::run([] { return ExtraScan::thinSnapshots(); });
    co_return co_await work;
}

void ExtraStore::remove(const QSet<QString>& paths)
{
    // The running scan may have listed these paths before they went; scan() filters its result
    // with this record.
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    setInstallers(prunedInstallers(m_installers, paths));
    setDuplicates(prunedDuplicates(m_duplicates, paths));
}

void ExtraStore::setScanner(Scanner scanner)
{
    // The folder sizes are ignored, and the given scanner must not be empty, as calling an empty
    // std::function throws.
    m_scanner = [scanner = std::move(scanner)](ScanSizes*) { return scanner(); };
}

} // namespace tidora
