// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/apps/Leftover.h"
#include "platform/AppSources.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tidora {

/// The files an installed application keeps in the two Library folders (caches, support files, logs,
/// preferences, containers, window state, web data, scripts, launch items, helpers), for removing it
/// together with the application. Conservative about ownership: no answer at all while another copy
/// of the application may share the data, and entries named for another installed application are
/// passed over. Every entry also passes the safety guard. Stateless and blocking; run it on the
/// background pool.
namespace LeftoverFinder {

/// Where a search looks; `current()` for the real places, a test hands in its own.
struct Places {
    /// The user's Library (~/Library).
    QString userLibrary;
    /// The computer's Library (/Library).
    QString systemLibrary;
    /// Where other applications and other copies are looked for.
    QStringList appFolders;
    /// Bundle identifiers (lower case) registered on volumes that are not mounted; nothing when
    /// unknown.
    std::function<std::optional<QSet<QString>>()> offlineApps;
    /// Where the applications of the other kinds (AppImages, Flatpaks, snaps, packages, launchers)
    /// keep their files and are listed.
    AppSources linux = AppSources::current();
    /// The interface language, for the names of the other applications.
    QString language = {};

    static Places current();
};

/// Another application bundle in the application folders.
struct OtherApp {
    QString name;
    QString bid;
    bool operator==(const OtherApp&) const = default;
};

/// The related files of `app`, largest first (equal sizes in the order found: user Library first,
/// then the places in their fixed order). Empty when the identifier is not a plausible reverse-domain
/// one, the bundle is a link, another copy exists, or a copy is registered on an unmounted volume.
/// An application of another kind than a bundle gets its files in the home (LinuxRelated).
QList<Leftover> find(const InstalledApp& app, const Places& places = Places::current());

/// Other existing bundles with the same identifier in `appFolders` and their plain sub-folders at
/// any depth (not inside packages), outside every Trash; compared by their resolved paths. Sorted.
QStringList otherCopies(const InstalledApp& app, const QStringList& appFolders);
/// The identifiers (lower case) of every application bundle in `appFolders` and their plain
/// sub-folders at any depth, outside every Trash: which applications the workspace could locate.
QSet<QString> identifiersIn(const QStringList& appFolders);
/// Whether `path` lies in a Trash: a volume's ".Trash" or ".Trash-<uid>" folder or the home Trash.
bool inTrash(const QString& path);
/// Every other bundle with an identifier among the candidates of `appFolders` (as the installed list
/// finds them), with its file name without the extension.
QList<OtherApp> otherApps(const InstalledApp& app, const QStringList& appFolders);
/// Whether the program the launchd list at `plistPath` starts ("Program", else the first of
/// "ProgramArguments", else "BundleProgram") lies inside the bundle of `app`.
bool launchItemPointsInside(const QString& plistPath, const InstalledApp& app);

/// At least two dot-separated parts, each starting with a letter or digit and holding only letters,
/// digits, "-" and "_" (ASCII).
bool isPlausibleBundleID(const QString& bid);
/// Whether `name`, in lower case, is one of `ids` (lower case) or begins with one and a dot: a
/// companion, plug-in or file of that application.
bool belongsToOther(const QString& name, const QSet<QString>& ids);

} // namespace LeftoverFinder

} // namespace tidora
