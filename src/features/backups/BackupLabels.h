// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backups/DeviceBackup.h"

#include <QDateTime>
#include <QString>

namespace tidora {

/// What the backups pane and its clean request say about one backup. Pure apart from the
/// translation tables and the clock handed in; any thread.
namespace BackupLabels {

/// Whole calendar months from the last backup after which it counts as old.
inline constexpr int kStaleMonths = 6;

/// The date of the last backup ("yMd" in the interface locale), or "기록 없음" without one.
QString lastBackup(const DeviceBackup& backup);
/// The line under the name: kind, " · iOS " and the version when one is known, then the last backup.
QString details(const DeviceBackup& backup);
/// Whether the backup shows the old-backup mark at `now`: no date at all, or one at least six whole
/// calendar months back. A date in the future is not old.
bool isStale(const DeviceBackup& backup, const QDateTime& now);
/// "ipad" for an iPad, "iphone" for every other kind.
QString symbol(const DeviceBackup& backup);

} // namespace BackupLabels

} // namespace tidora
