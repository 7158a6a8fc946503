// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPScan.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "core/PathSpelling.h"
#include "features/trash/TrashScan.h"
#include "platform/CloudFolders.h"
#include "platform/LinuxDirReader.h"
#include "platform/LinuxPlaces.h"
#include "platform/LinuxTrash.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace tidora::FCPScan {

namespace {

const DirReader& readerOr(const DirReader* reader)
{
    return reader ? *reader : LinuxDirReader::instance();
}

bool isDir(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// The path with every link resolved; empty when it does not resolve.
QString resolved(const QString& path)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return {};
    const QString out = QString::fromUtf8(real);
    std::free(real);
    return out;
}

/// The folder itself or anything below it; a sibling sharing the prefix ("Film.fcpbundle Backup")
/// is outside.
bool inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

/// The visible names in the folder at `path` (links followed), in listing order.
QStringList names(const QString& path, const DirReader& reader)
{
    const QString real = resolved(path);
    if (real.isEmpty())
        return {};
    const auto listed = TrashScan::list(QFile::encodeName(real), reader);
    if (!listed)
        return {};
    return FS::visibleNames(*listed);
}

/// The keys of the source files in the folder's "Original Media": no link (a linked file is no
/// source Final Cut could transcode from again here) and holding blocks.
QSet<QString> sourceKeys(const QString& root, const DirReader& reader, ScanSizes* sizes)
{
    const QString folder = root + QStringLiteral("/Original Media");
    QSet<QString> keys;
    for (const QString& name : names(folder, reader)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const bool hasBlocks = S_ISDIR(st.st_mode) ? FS::size(path, reader, sizes) > 0 : st.st_blocks > 0;
        if (hasBlocks)
            keys.insert(stem(name).toLower());
    }
    return keys;
}

/// Whether a cache folder may be cleaned from: a real folder, no link, and inside the library once
/// resolved (a link further up must not lead it into another library or anywhere else).
bool usable(const QString& folder, const QString& realLibrary)
{
    if (realLibrary.isEmpty() || !isDir(folder) || FS::isSymlink(folder))
        return false;
    const QString real = resolved(folder);
    return !real.isEmpty() && inside(real, realLibrary);
}

/// One item of a cache folder, measured whole.
struct Item {
    FCPKind kind;
    QString path;
    qint64 size = 0;
};

/// The library or one of its event folders, with its items in kind order.
struct Root {
    QString path;
    QList<Item> items;
    /// An item was left out for want of its source.
    bool skipped = false;
    /// An event folder, not the library itself.
    bool event = false;
};

void gather(Root& root, const QString& realLibrary, const DirReader& reader, ScanSizes* sizes)
{
    // An event folder that cannot be listed is left whole: its cache folders may still open by name,
    // but nothing in a folder its owner cannot read is offered.
    if (root.event && !TrashScan::list(QFile::encodeName(resolved(root.path)), reader))
        return;
    std::optional<QSet<QString>> sources; // read once, when a proxy or optimised item asks
    for (FCPKind kind : FCPKinds::allCases) {
        const QString folder = root.path + QLatin1Char('/') + FCPKinds::folder(kind);
        if (!usable(folder, realLibrary))
            continue;
        for (const QString& name : names(folder, reader)) {
            if (FCPKinds::needsSource(kind)) {
                if (!sources)
                    sources = sourceKeys(root.path, reader, sizes);
                if (!sources->contains(stem(name).toLower())) {
                    root.skipped = true;
                    continue;
                }
            }
            root.items.append({kind, folder + QLatin1Char('/') + name, 0});
        }
    }
}

} // namespace

QString stem(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString location(const QString& parent)
{
    return location(parent, LinuxPlaces::volumeParentsFor(QStringLiteral("/"), LinuxPlaces::currentUser()));
}

QString location(const QString& parent, const QStringList& volumeParents)
{
    if (parent.startsWith(QLatin1String("/Volumes/"))) {
        const QStringList parts = parent.split(QLatin1Char('/'), Qt::SkipEmptyParts).mid(1);
        return L("외장 · %1$@", parts.join(QStringLiteral(" › ")));
    }
    if (const auto volume = LinuxPlaces::volumeOf(parent, volumeParents))
        return L("외장 · %1$@", volume->inside.join(QStringLiteral(" › ")));
    return FS::tilde(parent);
}

QStringList walkMovies(const QString& home, const DirReader* reader)
{
    const DirReader& r = readerOr(reader);
    const QString movies = LinuxPlaces::read(QDir::cleanPath(home)).userDir(LinuxPlaces::UserDir::videos);
    QStringList out;
    for (const QString& name : names(movies, r)) {
        const QString path = movies + QLatin1Char('/') + name;
        if (extensionOf(name) == QLatin1String("fcpbundle")) {
            out << path;
            continue;
        }
        if (!isDir(path))
            continue;
        for (const QString& inner : names(path, r))
            if (extensionOf(inner) == QLatin1String("fcpbundle"))
                out << path + QLatin1Char('/') + inner;
    }
    return out;
}

QStringList keep(const QStringList& candidates)
{
    const QString homeTrash = QDir::cleanPath(LinuxTrash::homeTrash());
    const QString realTrash = QDir::cleanPath(QFile::decodeName(LinuxTrash::resolvedHomeTrash()));
    const CloudFolders cloud = CloudFolders::read();
    QSet<QString> seen;
    QStringList out;
    for (const QString& path : candidates) {
        if (!isDir(path))
            continue;
        // A volume's ".Trash", ".Trashes", ".Trash-$uid" and ".Trash/$uid" all hold this.
        if (path.contains(QLatin1String("/.Trash")))
            continue;
        // The home Trash lies wherever $XDG_DATA_HOME does, hidden or not.
        if (inside(path, homeTrash) || inside(path, realTrash))
            continue;
        if (FS::liesInCloud(path, cloud))
            continue;
        const QString cleaned = QDir::cleanPath(path);
        if (seen.contains(cleaned))
            continue;
        seen.insert(cleaned);
        out << path;
    }
    return out;
}

FCPLibrary analyze(const QString& library, const DirReader* reader, ScanSizes* sizes)
{
    const DirReader& r = readerOr(reader);
    FCPLibrary lib;
    lib.url = library;
    const QString base = QDir::cleanPath(library);
    const QString realLibrary = resolved(base);

    QList<Root> roots{{base, {}, false, false}};
    for (const QString& name : names(base, r)) {
        const QString path = base + QLatin1Char('/') + name;
        if (isDir(path) && !FS::isSymlink(path))
            roots.append({path, {}, false, true});
    }
    // The folders are listed side by side, then every item is measured side by side: a library
    // holds tens of thousands of render frames, proxies and their originals.
    QtConcurrent::blockingMap(Background::workPool(), roots, [&](Root& root) { gather(root, realLibrary, r, sizes); });
    QList<Item> items;
    for (Root& root : roots) {
        items << root.items;
        if (root.skipped)
            ++lib.offlineEvents;
    }
    QtConcurrent::blockingMap(Background::workPool(), items,
                              [&](Item& item) { item.size = FS::size(item.path, r, sizes); });
    for (const Item& item : items) {
        lib.targets[item.kind] << CleanTarget{item.path, item.size, {}, {}, {}};
        lib.sizes[item.kind] += item.size;
    }
    const QString parent = base.section(QLatin1Char('/'), 0, -2);
    lib.location = location(parent.isEmpty() ? QStringLiteral("/") : parent);
    lib.modified = FS::modified(base);
    return lib;
}

QList<FCPLibrary> collect(const QStringList& found, const QString& home, ScanSizes* sizes)
{
    const PathSpelling spelling = PathSpelling::forHome(home);
    QStringList candidates;
    candidates.reserve(found.size());
    for (const QString& path : found)
        candidates << spelling.spell(path);
    candidates << walkMovies(home);
    QList<FCPLibrary> libraries;
    for (const QString& path : keep(candidates))
        libraries << analyze(path, nullptr, sizes);
    std::stable_sort(libraries.begin(), libraries.end(),
                     [](const FCPLibrary& a, const FCPLibrary& b) { return a.totalAll() > b.totalAll(); });
    return libraries;
}

} // namespace tidora::FCPScan
