// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Guarded.h"
#include "features/downloads/ApplicationFiles.h"
#include "platform/AppImages.h"
#include "platform/CloudFolders.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxPlaces.h"

#include <QCoroFuture>
#include <QFileInfo>

// The classification itself lives in DownloadsCollect.cpp, the name rules in DownloadsNames.cpp and
// the archive check in DownloadsExtraction.cpp.
namespace tidora {

namespace {

// Keeps the classified Downloads items and replaces them from a background scan. `scan` takes a
// generation number, does the disk work on the pool with copies of what it needs, and writes to
// the store only after the wait and only when no newer scan has started. Items cleaned while a
// scan is out are remembered in `m_cleanedMeanwhile`, and `pruned` takes them out of both the
// current list and the late result. The static helpers turn the installed applications into the
// lookup tables that the classification reads.
QList<DLItem> pruned(const QList<DLItem>& items, const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return items;
    QList<DLItem> kept;
    kept.reserve(items.size());
    for (const DLItem& item : items)
        if (!CategoryStore::isCovered(item.url, paths))
            kept << item;
    return kept;
}

// Carries the worker's whole answer back in one value, so no member of the store is written off
// the main thread.
struct DownloadsFound {
    QList<DLItem> items;
    bool readable = true;
    bool synced = false;
};

} // namespace

DownloadsStore::DownloadsStore(QObject* parent) : CategoryStore(parent) {}

QString DownloadsStore::folder()
{
    return LinuxPlaces::read(AppPaths::home()).userDir(LinuxPlaces::UserDir::downloads);
}

bool DownloadsStore::isSynced(const QString& folder, const CloudFolders& cloud)
{
    // The second test resolves links: a Downloads folder that is a link into a cloud folder counts
    // as synced although its own path lies elsewhere.
    return FS::isCloud(folder, cloud) || FS::isCloud(QFileInfo(folder).canonicalFilePath(), cloud);
}

QList<DownloadsStore::AppKey> DownloadsStore::appKeys(const QList<InstalledApp>& apps)
{
    QList<AppKey> keys;
    for (const InstalledApp& app : apps) {
        QString k = norm(app.name);
        // "Go 1" reduces to "go", two letters, and is left out; "Vim" gives "vim" and stays.
        if (k.size() > 2)
            keys.append({std::move(k), app.name});
    }
    return keys;
}

QHash<QString, QString> DownloadsStore::versions(const QList<InstalledApp>& apps)
{
    QHash<QString, QString> map;
    // `QHash::insert` would replace an earlier entry, so the test is what lets the first
    // application win.
    for (const InstalledApp& app : apps)
        if (!map.contains(app.name))
            map.insert(app.name, app.version);
    return map;
}

QHash<QString, DownloadsStore::InstalledImage> DownloadsStore::appImages(const QList<InstalledApp>& apps)
{
    QHash<QString, InstalledImage> images;
    for (const InstalledApp& app : apps) {
        if (app.kind != AppKind::appImage)
            continue;
        // The name read from the file name goes in first. When both names reduce to the same key,
        // the second finds it taken and adds nothing.
        for (const QString& name : {AppImages::fromFileName(QFileInfo(app.url).fileName()).name, app.name})
            if (const QString k = norm(name); k.size() > 2 && !images.contains(k))
                images.insert(k, {app.name, app.version});
    }
    return images;
}

QString DownloadsStore::extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 starts a hidden file's name and is no extension: ".profile" gives nothing,
    // "a.tar.gz" gives "gz".
    return dot > 0 ? fileName.mid(dot + 1) : QString();
}

QString DownloadsStore::withoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void DownloadsStore::setItems(const QList<DLItem>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QList<DLItem> DownloadsStore::safe() const
{
    QList<DLItem> list;
    for (const DLItem& item : m_items)
        if (item.risk == Risk::safe)
            list << item;
    return list;
}

void DownloadsStore::setFolderSynced(bool synced)
{
    if (m_folderSynced == synced)
        return;
    m_folderSynced = synced;
    Q_EMIT folderSyncedChanged(synced);
}

void DownloadsStore::setFolderReadable(bool readable)
{
    if (m_folderReadable == readable)
        return;
    m_folderReadable = readable;
    Q_EMIT folderReadableChanged(readable);
}

QCoro::Task<> DownloadsStore::scan(QList<InstalledApp> apps, std::shared_ptr<ScanSizes> sizes)
{
    // The store can be destroyed while the worker runs; this is asked after the wait, before any
    // member is touched.
    const Guarded self(this);
    // A scan that overlaps a running one keeps the paths recorded so far, so they are left out of
    // its result too.
    if (!isScanning())
        m_cleanedMeanwhile.clear();
    const quint64 generation = beginScan();
    // Chosen before the work starts, so the worker never reads `m_reader`. The capture of `sizes`
    // shares ownership, which keeps the raw pointer in `sources` valid until the work ends.
    const DirReader* reader = m_reader ? m_reader : &LinuxDirReader::instance();
    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run([scanner = m_scanner, apps, reader, sizes] {
        DownloadsFound found;
        if (scanner) {
            found.items = scanner(apps);
        } else {
            Sources sources;
            sources.reader = reader;
            sources.sizes = sizes.get();
            sources.appImages = appImages(apps);
            sources.installedPrograms = ApplicationFiles::programsOf(apps);
            found.items = collect(appKeys(apps), versions(apps), sources);
        }
        const QString downloads = folder();
        // A missing folder cannot be listed either, so existence decides: missing counts as
        // readable, present but not listable does not.
        found.readable = FS::canList(downloads, *reader) || !QFileInfo::exists(downloads);
        found.synced = isSynced(downloads, CloudFolders::read());
        return found;
    });
    const DownloadsFound found = co_await work;
    if (self.lost())
        co_return;
    // An overtaken scan drops its result, but its caller goes on waiting for a publication instead
    // of resuming with the old list.
    if (!isNewest(generation)) {
        auto published = untilPublished();
        co_await published;
        co_return;
    }
    // Items and flags go in before `endScan`, so whoever reacts to the end of the scan reads the
    // new result. The remembered paths may be cleared only after the pruning has used them.
    setItems(pruned(found.items, m_cleanedMeanwhile));
    setFolderReadable(found.readable);
    setFolderSynced(found.synced);
    m_cleanedMeanwhile.clear();
    endScan();
}

void DownloadsStore::remove(const QSet<QString>& paths)
{
    if (isScanning())
        m_cleanedMeanwhile.unite(paths);
    const QList<DLItem> kept = pruned(m_items, paths);
    // `pruned` only drops items, so an equal count means an unchanged list.
    if (kept.size() != m_items.size())
        setItems(kept);
}

void DownloadsStore::toggle(const QString& path)
{
    for (DLItem& item : m_items)
        if (item.url == path) {
            item.selected = !item.selected;
            // Leaves right after the signal, because a listener may replace `m_items` and the loop
            // must not go on over it.
            Q_EMIT itemsChanged();
            return;
        }
}

void DownloadsStore::setSelected(const QSet<QString>& paths, bool selected)
{
    // Collects the changes into one signal, so pressing a group's header causes a single refresh.
    bool changed = false;
    for (DLItem& item : m_items)
        if (item.selected != selected && paths.contains(item.url)) {
            item.selected = selected;
            changed = true;
        }
    if (changed)
        Q_EMIT itemsChanged();
}

void DownloadsStore::setScanner(Scanner scanner)
{
    m_scanner = std::move(scanner);
}

void DownloadsStore::setDirReader(const DirReader* reader)
{
    // Taken up by the next scan; one already running keeps the reader it started with, which must
    // live until that scan ends.
    m_reader = reader;
}

} // namespace tidora
