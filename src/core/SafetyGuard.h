// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcGuard)

namespace tidora {

/// The last check before anything moves: whether one path may go to the Trash. Every target of a
/// clean-up passes it again just before the move, off the main thread. Pure apart from reading the
/// home folder, symbolic links on the way and, for a path ending in ".app", that bundle's identifier;
/// any thread. The reason is short English for the log, never shown to the user.
namespace SafetyGuard {

/// What the rules compare against: the home as the guard sees it (links resolved) and the lists
/// built from it, read once. A batch of checks takes one for all; each single check builds its own.
struct Places {
    QString home;
    QStringList protectedFolders; ///< in canonical composed form (NFC)
    QStringList forbiddenZones;   ///< the same
    QStringList appleCacheExceptions;
    /// The folders whose entries are mounted volumes (/media/$USER, /run/media/$USER, /mnt), as
    /// /Volumes is on a Mac.
    QStringList volumeParents;
    /// Hidden items right in the home that a clean-up may move: the desktop session's logs and the
    /// old thumbnail folder.
    QStringList homeLogs;

    static Places current();
};

/// Nothing when `path` may be moved, else the reason. `removingApps` holds the bundle identifiers of
/// the applications the same request removes (their own Apple data may then go too).
std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps = {});
/// The same against places read beforehand, for many paths in a row.
std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps, const Places& places);

/// The home folder as the rules see it: cleaned, its links resolved.
QString homePath();

/// The form every rule tests: cleaned, the parent folder's links resolved (a link is judged by where
/// it lies, not by what it points to), no trailing slash.
QString normalized(const QString& path);

/// The lists the rules use, for the home path `home` (normalized). Besides the Mac's own places the
/// protected folders hold their Linux counterparts: the desktop's user folders (user-dirs.dirs, in
/// whatever language they are named), ~/.local/share, ~/.config, ~/.cache, ~/.local/state, ~/snap,
/// ~/.var and ~/.var/app, the folders that hold mounted volumes, and the running executable with its
/// folder.
QStringList protectedFolders(const QString& home);
QStringList forbiddenZones(const QString& home);
QStringList appleCacheExceptions(const QString& home);
/// The folders whose entries are this machine's mounted volumes for this user.
QStringList volumeParents();
/// ~/.xsession-errors and its ".old" (the session's logs) and ~/.thumbnails (where thumbnails were
/// kept before ~/.cache/thumbnails): the only hidden items of the home a clean-up may move.
QStringList homeLogs(const QString& home);
const QSet<QString>& standardLibraryFolders();

/// Tidora's own bundle identifier: a bundle carrying it is Tidora itself and never moved.
QString ownBundleId();

/// The line the cleaning flow writes for every target the guard keeps.
void logKept(const QString& path, const QString& reason);

} // namespace SafetyGuard

} // namespace tidora
