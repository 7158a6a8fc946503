// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tidora {

class DirReader;

/// Whether the process can read the folders other applications keep private. Linux has no such
/// permission, so only a protected folder that really exists and refuses a listing counts as missing
/// access. Any thread.
namespace Permissions {

/// The probe folders below the home, in the order they are tried.
const QStringList& probeFolders();

/// Probes the real home: true when a probe folder lists, false when one exists but refuses, true
/// when none exists.
bool hasFullDiskAccess();
bool hasFullDiskAccess(const DirReader& reader);

/// The same decision with the listing test handed in, so a refusal can be shown without dropping
/// privileges.
bool hasFullDiskAccess(const QString& home, const std::function<bool(const QString&)>& canList);

/// The first probe folder that exists and refuses a listing, which the access guide opens for the
/// user to give read permission; nothing when none refuses.
std::optional<QString> refusedFolder();
std::optional<QString> refusedFolder(const QString& home, const std::function<bool(const QString&)>& canList);

} // namespace Permissions
} // namespace tidora
