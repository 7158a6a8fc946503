// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/extras/BigInstaller.h"
#include "features/extras/DuplicateSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

class ScanSizes;

/// The extras the review shows without a pane of their own: duplicate files, large installers,
/// local snapshots and purgeable space, plus the content re-check made just before a duplicate is
/// moved. Stateless and blocking; any thread (callers stay off the main thread). Files are read in
/// pieces of `readChunk`, never whole into memory, and without touching their access time.
namespace ExtraScan {

inline constexpr qint64 readChunk = 1024 * 1024;
/// The first digest of a file covers this much; the whole file is read only when heads match.
inline constexpr qint64 headBytes = 64 * 1024;
inline constexpr qint64 largestFile = 8'000'000'000;
/// What the extras scan passes as the smallest duplicate worth listing.
inline constexpr qint64 duplicateMinimum = 1'000'000;

/// SHA-256 of the first `limit` bytes of the regular file (all of it without a limit) as 64
/// lower-case hex digits. Nothing when it cannot be opened, is not a regular file, a read fails, or
/// it ends before its size (or the limit) is reached: a partial read proves nothing about content.
std::optional<QString> digest(const QString& path, std::optional<qint64> limit = std::nullopt);

/// Whether `target` may still go because `kept` holds the same content: both exist, `kept` is not a
/// symbolic link, their sizes are equal, they are not one file (same file number, or neither
/// number readable), and both digests read and are equal. False in every other case.
bool stillIdentical(const QString& target, const QString& kept);

// --- Duplicate files -------------------------------------------------------------------------

/// The user's Documents, Desktop and Downloads folders, where the desktop keeps them (in any
/// language), else under their English names in the home.
struct UserFolders {
    QString documents;
    QString desktop;
    QString downloads;

    static UserFolders current();
};

/// The user's Documents, Desktop and Downloads, in this order.
QStringList defaultRoots();
/// Whether a file of `size` logical bytes is looked at by a search for files of at least `minSize`.
constexpr bool sizeCounts(qint64 size, qint64 minSize)
{
    return size >= minSize && size <= largestFile;
}
/// Whether the file lies directly in the Downloads or Desktop folder.
bool isLoose(const QString& path, const UserFolders& folders);
/// 0 below Documents, 1 below Desktop, 2 below Downloads, 3 anywhere else.
int keepRank(const QString& path, const UserFolders& folders);

/// Files with the same content: at least two paths, each one stored file of `size` logical bytes.
struct IdenticalGroup {
    qint64 size = 0;
    QStringList paths;

    bool operator==(const IdenticalGroup&) const = default;
};

/// Step one: groups of files with the same content, each of at least two paths in walk order
/// (roots in the order given, paths sorted inside a root), groups in the order of their first path.
/// Only regular files of `minSize` to `largestFile` bytes count; hidden entries, package contents,
/// links, second names of one file and files inside project folders stay out, and so do roots that
/// are missing, not folders or in cloud storage. Hashes on the background pool's idle threads and
/// the calling thread.
QList<IdenticalGroup> identicalGroups(const QStringList& roots, qint64 minSize);
/// Step two: the kept copy of each group (Documents before Desktop before Downloads, subfolders
/// before loose copies, the earlier-created, then the smaller path) and its loose copies; groups
/// whose kept copy is in cloud storage or that have no loose copy give no set. Largest reclaimable
/// first, ties in group order.
QList<DuplicateSet> duplicateSets(const QList<IdenticalGroup>& groups);
/// Both steps; no roots means `defaultRoots()`.
QList<DuplicateSet> duplicates(const std::optional<QStringList>& roots, qint64 minSize);

// --- Installers ------------------------------------------------------------------------------

/// "/Applications", the home's Applications and the Downloads folder.
QStringList installerFolders();
/// The home's "Library/iTunes".
QString firmwareParent();
/// macOS installer applications directly in `folders` and firmware files in the "… Software Updates"
/// folders of `firmware`, largest first (ties in the order found).
/// `sizes`: what the scan under way already measured (FS::size).
QList<BigInstaller> installers(const QStringList& folders, const QString& firmware, ScanSizes* sizes = nullptr);
QList<BigInstaller> installers(ScanSizes* sizes = nullptr);

// --- Time Machine and the volume -------------------------------------------------------------

inline constexpr const char* timeMachineTool = "/usr/bin/tmutil";

struct ToolOutput {
    /// The exit status; -1 when the tool is absent, cannot start, crashes or outlives its limit.
    int status = -1;
    /// Standard output and error as they came, decoded as UTF-8.
    QString text;

    bool operator==(const ToolOutput&) const = default;
};
/// Runs a system tool with its output and errors merged, within the tool runner's time limit.
ToolOutput run(const QString& path, const QStringList& arguments);

/// The lines of a snapshot listing that are a date such as "2025-01-02-030405", trimmed, in order.
QStringList parseSnapshotDates(const QString& listing);
/// The local snapshot dates of the startup volume; nothing (no answer, not "none") when the tool is
/// absent, cannot run or fails without naming a snapshot, as on a machine without Time Machine.
std::optional<QStringList> snapshotDates();
/// Thins the local snapshots as far as they go; true exactly when the tool exits with status 0.
bool thinSnapshots();

/// What the system could free on demand: the capacity for important use minus the plain available
/// capacity (missing values count 0), never below 0.
qint64 purgeable(std::optional<qint64> important, std::optional<qint64> available);
/// The home volume's purgeable bytes: nothing on Linux, where no tool tells what the system could free
/// on demand (the figure is unknown there, not 0).
std::optional<qint64> purgeableBytes();

} // namespace ExtraScan

} // namespace tidora
