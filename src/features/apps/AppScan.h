// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

class Metadata;

/// Finding the installed application bundles and reading one record for each. Stateless and blocking;
/// any thread (the store runs it on the background pool).
namespace AppScan {

/// A folder's direct entries without hidden ones, by name; empty when it cannot be listed.
QStringList visibleEntries(const QString& folder);

/// "/Applications", then the home's "Applications".
QStringList defaultRoots();

/// The bundles to read, in order: for each root, each entry named "*.app" (exact case; a link too)
/// and, for each folder that is not one, its own "*.app" entries in its place, one level deep only.
/// Hidden entries are skipped; a folder that cannot be listed adds nothing.
QStringList candidates(const QStringList& roots);

/// The record of one candidate; nothing when it is not a folder with an Info.plist naming a bundle
/// identifier, or when it is Tidora itself (`ownBundleId`) or Safari. Its last use is when its main
/// executable was last read, which is when it was last started; its installation date comes from
/// `metadata` for the bundle. The size is left unmeasured.
std::optional<InstalledApp> record(const QString& bundlePath, const Metadata& metadata, const QString& ownBundleId);

/// The records of every candidate of `roots`, in candidate order.
QList<InstalledApp> enumerate(const QStringList& roots, const Metadata& metadata, const QString& ownBundleId);
/// The same over the default roots with the file system's metadata, followed by the Linux
/// applications of the desktop (LinuxAppScan).
QList<InstalledApp> enumerate();

} // namespace AppScan

} // namespace tidora
