// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace tidora {

class CloudFolders;
class DirReader;
class Metadata;
class ScanSizes;

/// File-system helpers shared by every scan and the cleaning flow. Stateless; safe on any thread.
/// None fails: an unreadable item gives the neutral answer (0, false, nothing).
/// Paths are absolute and cleaned (QDir::cleanPath); sizes are allocated bytes.
namespace FS {

/// `sub` inside the home folder's Library.
QString lib(const QString& sub);
/// Content modification time of the item itself (a link is not followed).
std::optional<QDateTime> modified(const QString& path);

/// Allocated bytes (st_blocks × 512) of a file or a whole folder tree, as `du -s -l -B1` counts them:
/// folders' own blocks included, hard links once per link, symbolic links never followed (a link
/// given directly measures 0). Unreadable folders and entries that vanish meanwhile add nothing.
/// Large trees are walked in parallel on the background pool. With `sizes`, the folders one scan
/// measured before answer from there and those measured now are kept there.
qint64 size(const QString& path, ScanSizes* sizes = nullptr);
/// The same through `reader`, so tests can refuse a folder or make an entry vanish; a reader other
/// than the system's measures for itself, whatever `sizes` holds.
qint64 size(const QString& path, const DirReader& reader, ScanSizes* sizes = nullptr);

/// The same two by the path's own bytes, for names that are not UTF-8 (a QString would garble them).
qint64 nativeSize(const QByteArray& path, const DirReader& reader, ScanSizes* sizes = nullptr);
std::optional<QDateTime> nativeModified(const QByteArray& path);

/// `path` when nothing is there, else the first free "name (n).ext" for n = 2…999, else a UUID name.
/// Not atomic: a caller racing for the name must handle the failure of its move.
QString uniqueURL(const QString& path);
/// Whether `path` or one of its ancestors (never "/") is in `set`; exact texts.
bool isInside(const QString& path, const QSet<QString>& set);

/// The targets not inside another target and not repeating an earlier path, in input order.
/// `pathOf` gives a target's path; it is compared cleaned.
template <typename T, typename PathOf> QList<T> outermost(const QList<T>& targets, PathOf pathOf);
QStringList outermost(const QStringList& paths);

/// Whether the item itself is a symbolic link.
bool isSymlink(const QString& path);
/// The path with the home folder shown as "~".
QString tilde(const QString& path);
/// Whether the item lives in cloud-synchronised storage (by its path; Linux has no per-file flag): the
/// Mac's cloud folders; a folder on the way named as sync clients name theirs (Dropbox and the
/// "Dropbox (…)" of a second account or Maestral, Google Drive, Box, OneDrive…, Nextcloud and ownCloud
/// with the numbered folders of further accounts, Seafile, SeaDrive, SynologyDrive or "Synology Drive",
/// pCloudDrive or "pCloud Drive", MEGA, Insync, GNOME's google-drive: mounts), compared under canonical
/// equivalence; or a folder the sync clients' own settings or the mount table name (`cloud`, read once
/// per scan).
bool isCloud(const QString& path, const CloudFolders& cloud);
/// The same with the clients' settings read now, for a single question.
bool isCloud(const QString& path);
/// Whether the item lies in cloud storage as written or where it really is, the folders on its way
/// with their links resolved; the item itself is not followed (a link moves, not what it leads to).
bool liesInCloud(const QString& path, const CloudFolders& cloud);
/// Whether a folder above the item, below the home folder, is a package.
bool insidePackage(const QString& path);
/// Whether the file carries download provenance: a quarantine mark or a where-from address.
bool wasDownloaded(const QString& path);
bool wasDownloaded(const QString& path, const Metadata& metadata);
/// The item's inode number (links not followed).
std::optional<quint64> fileNumber(const QString& path);
/// The names of a folder's listing a scan may offer, in listing order: no hidden ones, and none that is not
/// valid UTF-8 (it would come back as another path).
QStringList visibleNames(const QList<QByteArray>& listed);
/// Whether the folder's contents can be listed.
bool canList(const QString& path);
bool canList(const QString& path, const DirReader& reader);

} // namespace FS

template <typename T, typename PathOf> QList<T> FS::outermost(const QList<T>& targets, PathOf pathOf)
{
    QStringList paths;
    paths.reserve(targets.size());
    for (const T& t : targets)
        paths << pathOf(t);
    // Compared cleaned: "/a/b/" and "//a/b" are the path "/a/b", not a different one to drop.
    QSet<QString> left;
    for (const QString& k : outermost(paths))
        left.insert(QDir::cleanPath(k));
    QList<T> result;
    for (int i = 0; i < targets.size(); ++i) {
        if (left.remove(QDir::cleanPath(paths[i])))
            result << targets[i];
    }
    return result;
}

} // namespace tidora
