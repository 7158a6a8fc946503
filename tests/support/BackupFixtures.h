// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tidora::test {

/// Where device backups live in a home, relative to it.
inline const char* const kBackupRoot = "Library/Application Support/MobileSync/Backup";

/// The keys of a backup's Info.plist; a key is left out when its value is none.
QVariantMap backupInfo(const std::optional<QString>& name, const std::optional<QString>& productType,
                       const std::optional<QString>& version, const std::optional<QDateTime>& lastBackup);

/// A backup folder `id` in the backups root shaped like a real one (hashed subfolders, a manifest),
/// about `bytes` of real data, with `info` as its Info.plist (binary when asked) or none. Returns
/// the folder's path.
QString deviceBackup(TestHome& home, const QString& id, const std::optional<QVariantMap>& info, qint64 bytes,
                     bool binary = false);

} // namespace tidora::test
