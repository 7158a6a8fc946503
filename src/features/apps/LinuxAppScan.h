// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppPaths.h"
#include "features/apps/InstalledApp.h"
#include "platform/AppSources.h"
#include "platform/PackageDatabase.h"

#include <QList>
#include <functional>
#include <optional>

namespace tidora {

class Metadata;

/// The applications a Linux desktop has installed besides ".app" bundles: the AppImages of the
/// home, and every desktop entry that launches something (Flatpak and Snap exports, the system's
/// packages, the user's own launchers), each application once. Nothing is ever run but one
/// `dpkg-query`, started only when the system has desktop entries to look up. Stateless and
/// blocking; any thread (the store runs it on the background pool).
namespace LinuxAppScan {

struct Options {
    AppSources sources = AppSources::current();
    /// The interface language, for localised names ("ko", "pt_BR").
    QString language;
    /// The package database (the process's answer, asked of dpkg again only once it changed); asked
    /// at most once a scan, and only for entries outside the home.
    std::function<std::optional<PackageDatabase>()> packages = [] {
        return PackageDatabase::current(AppPaths::cacheDir());
    };
};

/// The records, size unmeasured unless the package database gave it: AppImages first, then the
/// desktop entries in their folders' precedence order.
QList<InstalledApp> enumerate(const Options& options, const Metadata& metadata);

/// The kind's name as the dumps print it ("appimage", "flatpak-user", …).
QString kindName(AppKind kind);

} // namespace LinuxAppScan

} // namespace tidora
