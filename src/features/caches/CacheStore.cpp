// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/Guarded.h"
#include "features/caches/CacheScan.h"

#include <QCoroFuture>
#include <algorithm>
#include <utility>

namespace tidora {

namespace {
QSet<QString> composed(const QSet<QString>& paths)
{
    QSet<QString> out;
    out.reserve(paths.size());
    for (const QString& p : paths)
        out.insert(p.normalized(QString::NormalizationForm_C));
    return out;
}

QList<CacheItem> pruned(const QList<CacheItem>& items, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return items;
    const QSet<QString> cleaned = composed(paths);
    QList<CacheItem> kept;
    kept.reserve(items.size());
    for (const CacheItem& item : items)
        if (!CategoryStore::isCovered(item.url.normalized(QString::NormalizationForm_C), cleaned))
            kept << item;
    return kept;
}

void mark(QList<CacheItem>& items, const RunningApps& running)
{
    for (CacheItem& item : items) {
        const QList<RunningOwner> owners = item.owners();
        item.running = std::any_of(owners.cbegin(), owners.cend(),
                                   [&](const RunningOwner& owner) { return running.runs(owner.match); });
        item.selected = !item.running && item.risk == Risk::safe;
    }
}
} // namespace

CacheStore::CacheStore(QObject* parent)
    : CategoryStore(parent), m_scanner(&CacheStore::collect), m_running([] { return RunningApps::snapshot(); })
{
}

QList<CacheItem> CacheStore::collect(const QList<InstalledApp>& apps, ScanSizes* sizes)
{
    return CacheScan::collect(AppPaths::home(), apps, sizes);
}

void CacheStore::setItems(const QList<CacheItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QList<CacheItem> CacheStore::items(CacheKind kind) const
{
    QList<CacheItem> out;
    for (const CacheItem& item : m_items)
        if (item.kind == kind)
            out << item;
    return out;
}

QList<CacheItem> CacheStore::cleanable() const
{
    QList<CacheItem> out;
    for (const CacheItem& item : m_items)
        if (item.risk == Risk::safe && !item.running)
            out << item;
    return out;
}

void CacheStore::setSelected(const QString& path, bool selected)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).url != path)
            continue;
        if (m_items.at(i).selected == selected)
            return;
        m_items[i].selected = selected;
        Q_EMIT itemsChanged();
        return;
    }
}

QCoro::Task<> CacheStore::scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes)
{
    const Guarded self(this);
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, running = m_running, apps, sizes] {
        // One snapshot, taken when the folders have been measured, answers every item.
        QList<CacheItem> found = scanner(apps, sizes.get());
        const RunningApps now = running();
        mark(found, now);
        return found;
    });
    auto result = co_await work;
    if (self.lost())
        co_return;
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setItems(pruned(result, m_cleanedMeanwhile));
    m_cleanedMeanwhile.clear();
    endScan();
}

void CacheStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    setItems(pruned(m_items, paths));
}

void CacheStore::setScanner(Scanner scanner)
{
    m_scanner = [scanner = std::move(scanner)](const QList<InstalledApp>& apps, ScanSizes*) { return scanner(apps); };
}

void CacheStore::setRunningProbe(RunningProbe probe)
{
    m_running = std::move(probe);
}

} // namespace tidora
