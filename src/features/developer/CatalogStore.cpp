// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/developer/CatalogStore.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Guarded.h"
#include "platform/LinuxDirReader.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tidora {

namespace {

struct ScanResult {
    QList<CatalogItem> items;
    bool needsAccess = false;
};

/// Every child, hidden ones and dangling links included, in listing order; nothing when unreadable.
QStringList childPaths(const QString& folder)
{
    QStringList result;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names)
        result << folder + QLatin1Char('/') + name;
    return result;
}

/// Waits from a pool thread without starving it: a job not yet started runs right here.
template <typename T> T take(QFuture<T>& future)
{
    future.waitForFinished();
    return future.result();
}

} // namespace

CatalogStore::CatalogStore(std::optional<QString> accessProbe, Builder build, QObject* parent)
    : CategoryStore(parent), m_accessProbe(std::move(accessProbe)), m_build(std::move(build))
{
}

void CatalogStore::setItems(const QList<CatalogItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void CatalogStore::setNeedsAccess(bool needs)
{
    if (m_needsAccess == needs)
        return;
    m_needsAccess = needs;
    Q_EMIT needsAccessChanged(needs);
}

qint64 CatalogStore::total() const
{
    qint64 sum = 0;
    for (const CatalogItem& item : m_items)
        if (!item.infoOnly)
            sum += item.size;
    return sum;
}

QList<CatalogItem> CatalogStore::cleanable() const
{
    QList<CatalogItem> list;
    for (const CatalogItem& item : m_items)
        if (!item.infoOnly)
            list << item;
    return list;
}

QList<CatalogItem> CatalogStore::infoItems() const
{
    QList<CatalogItem> list;
    for (const CatalogItem& item : m_items)
        if (item.infoOnly)
            list << item;
    return list;
}

void CatalogStore::toggle(const QString& id)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id() == id) {
            m_items[i].selected = !m_items[i].selected;
            Q_EMIT itemsChanged();
            return;
        }
    }
}

QCoro::Task<> CatalogStore::scan(std::shared_ptr<ScanSizes> sizes)
{
    const Guarded self(this);
    const quint64 generation = beginScan();
    auto work = Background::run([build = m_build, probe = m_accessProbe, sizes] {
        ScanResult result;
        result.needsAccess = probe && probeDenied(*probe, LinuxDirReader::instance());
        const QList<CatalogItem> catalogue = build ? build() : QList<CatalogItem>{};
        // Entries are measured side by side; a large cache does not hold up the small ones.
        QList<QFuture<std::optional<CatalogItem>>> jobs;
        for (const CatalogItem& item : catalogue)
            jobs << Background::run([item, sizes] { return measure(item, sizes.get()); });
        for (auto& job : jobs)
            if (std::optional<CatalogItem> measured = take(job))
                result.items << *measured;
        std::stable_sort(result.items.begin(), result.items.end(),
                         [](const CatalogItem& a, const CatalogItem& b) { return a.size > b.size; });
        return result;
    });
    const ScanResult result = co_await work;
    if (self.lost())
        co_return;
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    setItems(result.items);
    setNeedsAccess(result.needsAccess);
    endScan();
}

std::optional<CatalogItem> CatalogStore::measure(CatalogItem item, ScanSizes* sizes)
{
    QStringList picked;
    bool usable = false;
    for (const QString& folder : item.folders) {
        // A linked folder (a cache moved to another disk) is not ours to empty.
        if (!QFileInfo(folder).isDir() || FS::isSymlink(folder))
            continue;
        usable = true;
        for (const QString& child : childPaths(folder))
            if (!item.pick || item.pick(child))
                picked << child;
    }
    if (!usable)
        return std::nullopt;

    QList<QFuture<qint64>> measured;
    for (const QString& child : picked)
        measured << Background::run([child, sizes] { return FS::size(child, sizes); });
    item.targets.clear();
    item.size = 0;
    for (qsizetype i = 0; i < picked.size(); ++i) {
        CleanTarget target;
        target.url = picked[i];
        target.size = take(measured[i]);
        item.size += target.size;
        item.targets << target;
    }
    if (item.infoOnly)
        item.targets.clear();
    item.selected = item.risk == Risk::safe && !item.infoOnly;
    if (item.size < 1)
        return std::nullopt;
    return item;
}

bool CatalogStore::probeDenied(const QString& probe, const DirReader& reader)
{
    if (FS::canList(probe, reader))
        return false;
    return QFileInfo::exists(probe);
}

} // namespace tidora
