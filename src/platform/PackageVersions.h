// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PackageDatabase.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Debian packages as a downloaded .deb names them, and the installed versions they are compared
/// with. Pure; any thread.
namespace PackageVersions {

/// Package name → version, for those of `packages` that `db` has installed; empty without a database.
QHash<QString, QString> installed(const QStringList& packages, const std::optional<PackageDatabase>& db);
/// A package version without its epoch ("2:9.0.1378-2" gives "9.0.1378-2"): a .deb's file name
/// leaves the epoch out, so its number is no version to compare.
QString withoutEpoch(const QString& version);
/// The package a .deb file is named after ("code_1.90.2-1_amd64.deb" → "code"); empty when the name
/// is not of that shape.
QString debPackage(const QString& fileName);

} // namespace PackageVersions

} // namespace tidora
