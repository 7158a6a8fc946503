// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPaths.h"
#include "features/leftovers/Orphan.h"
#include "platform/AppSources.h"
#include "platform/PackageDatabase.h"
#include "platform/RunningApps.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace tidora {

/// What removed Linux applications left in the home. An application counts as removed only on
/// positive evidence, and only when every source says it is gone (LinuxInstalled): its Flatpak
/// sandbox (~/.var/app/<id>) while no installation has <id>, its snap folder (~/snap/<name>) while no
/// mount folder has <name>, a launcher or autostart entry of the user's whose program, script,
/// Flatpak or snap is gone, a package dpkg keeps only the configuration of. Once proven, its own
/// folders and files in the cache, config, data and state folders and the home's dot-folder named
/// after it join its group, by its ids and its distinctive names; never one an installed application
/// could own. A name alone proves nothing: a reverse-domain folder with nothing else is no leftover.
/// Each is named as the application named itself (`AppNames`).
/// A source that cannot answer now (an installation or mount folder on a disk that is not mounted, a
/// package database that cannot be read) leaves its applications unjudged, and nothing that lies in
/// a synced folder is offered. Stateless and blocking; any thread.
class ScanSizes;

namespace LinuxOrphans {

struct Result {
    QList<Orphan> orphans;
    /// False when something that may be a leftover was left unjudged because a source could not say
    /// whether its application is installed.
    bool answered = true;
};

struct Options {
    AppSources sources = AppSources::current();
    std::function<std::optional<PackageDatabase>()> packages = [] {
        return PackageDatabase::current(AppPaths::cacheDir());
    };
    /// What the scan under way already measured (FS::size).
    ScanSizes* sizes = nullptr;
    /// What runs now: an application still running is not gone, whatever its installation says.
    std::function<RunningApps()> running = [] { return RunningApps::snapshot(); };
    /// The interface language ("ko", "pt_BR"), for the names applications give themselves in it.
    QString language;
};

/// The orphans for the installed applications' lower-cased ids `installed`, by the size of their
/// files, largest first.
Result collect(const QSet<QString>& installed, const Options& options = {});

} // namespace LinuxOrphans

} // namespace tidora
