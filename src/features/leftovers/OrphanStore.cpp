// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OrphanStore.h"

#include "core/Background.h"
#include "core/Guarded.h"

#include <QCoroFuture>

namespace tidora {

namespace {
// Holds the orphans found and keeps the list right while scans and clean-ups overlap. A scan runs
// the scanner on the background pool, and the newest one publishes through setItems() after
// pruned() has dropped what was cleaned meanwhile. remove() prunes the current list the same way
// and, during a scan, also records the paths for its result.
QList<CleanTarget> remaining(const QList<CleanTarget>& targets, const QSet<QString>& paths)
{
    QList<CleanTarget> left;
    for (const CleanTarget& t : targets)
        if (!CategoryStore::isCovered(t.url, paths))
            left << t;
    return left;
}

// Works on copies, so `items` stays as it was. An orphan whose files are all covered stays as long
// as it has kept data, and the reverse.
QList<Orphan> pruned(const QList<Orphan>& items, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return items;
    QList<Orphan> result;
    for (Orphan orphan : items) {
        orphan.files = remaining(orphan.files, paths);
        orphan.kept = remaining(orphan.kept, paths);
        if (!orphan.files.isEmpty() || !orphan.kept.isEmpty())
            result << orphan;
    }
    return result;
}
} // namespace

OrphanStore::OrphanStore(QObject* parent) : CategoryStore(parent), m_scanner(&OrphanStore::collectAll) {}

void OrphanStore::setItems(const QList<Orphan>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

qint64 OrphanStore::total() const
{
    qint64 sum = 0;
    for (const Orphan& orphan : m_items)
        sum += orphan.filesSize();
    return sum;
}

void OrphanStore::toggleFiles(const QString& bundleID)
{
    for (Orphan& orphan : m_items)
        if (orphan.bundleID == bundleID) {
            orphan.selected = !orphan.selected;
            // The loop must end after this signal: a slot may replace m_items, which would leave
            // the iteration on a list that is gone.
            Q_EMIT itemsChanged();
            return;
        }
}

void OrphanStore::toggleData(const QString& bundleID)
{
    for (Orphan& orphan : m_items)
        if (orphan.bundleID == bundleID) {
            orphan.dataSelected = !orphan.dataSelected;
            Q_EMIT itemsChanged();
            return;
        }
}

QCoro::Task<> OrphanStore::scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes)
{
    const Guarded self(this);
    // Tested before beginScan(). When a scan is already out, the recorded paths stay, so an
    // overlapping scan does not lose them.
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    QSet<QString> installed;
    for (const InstalledApp& app : apps)
        installed.insert(app.bundleID.toLower());
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, installed, sizes] { return scanner(installed, sizes.get()); });
    const Scan found = co_await work;
    // The store may have been destroyed during the wait, so this comes before any member is
    // touched. The work itself holds copies and never needs the store.
    if (self.lost())
        co_return;
    // A superseded scan also leaves m_cleanedMeanwhile alone, as the newest one still has to prune
    // with it.
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setItems(pruned(found.orphans, m_cleanedMeanwhile));
    m_cleanedMeanwhile.clear();
    if (m_couldCheck != found.answered) {
        m_couldCheck = found.answered;
        Q_EMIT couldCheckChanged();
    }
    // Comes last, so the list and couldCheck() are already in place when the scan ends.
    endScan();
}

void OrphanStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    setItems(pruned(m_items, paths));
}

void OrphanStore::setScanner(Scanner scanner)
{
    // Adapts a scanner that takes no sizes; those passed to scan() are then ignored.
    m_scanner = [scanner = std::move(scanner)](const QSet<QString>& installed, ScanSizes*) {
        return scanner(installed);
    };
}

} // namespace tidora
