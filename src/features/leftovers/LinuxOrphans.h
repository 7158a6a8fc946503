#pragma once

#include "core/AppPaths.h"
#include "features/leftovers/Orphan.h"
#include "platform/AppSources.h"
#include "platform/PackageDatabase.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace tidora {

/// What removed Linux applications left in the home: a Flatpak's ~/.var/app/<id> while no
/// installation has that application, a snap's ~/snap/<name> without its /snap/<name>, folders with a
/// reverse-domain name in the cache, config and data folders whose id no installed application has,
/// and launchers and autostart entries whose program is gone. A plain name ("~/.config/foo") is never
/// taken for an application's. Whether something is installed is asked of the desktop entries, the
/// Flatpak installations' own folders, the snap folder, the AppImages and the package database (one
/// `dpkg-query`, only when a reverse-domain folder needs it). Stateless and blocking; any thread.
class ScanSizes;

namespace LinuxOrphans {

struct Result {
    QList<Orphan> orphans;
    /// False when candidates were left unjudged because nothing could say what is installed.
    bool answered = true;
};

struct Options {
    AppSources sources = AppSources::current();
    std::function<std::optional<PackageDatabase>()> packages = [] {
        return PackageDatabase::current(AppPaths::cacheDir());
    };
    /// What the scan under way already measured (FS::size).
    ScanSizes* sizes = nullptr;
};

/// The orphans for the installed applications' lower-cased ids `installed`, by the size of their
/// files, largest first.
Result collect(const QSet<QString>& installed, const Options& options = {});

} // namespace LinuxOrphans

} // namespace tidora
