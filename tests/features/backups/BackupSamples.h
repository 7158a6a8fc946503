// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/backups/DeviceBackup.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tidora::test {

/// A backup as the store publishes it, in the folder "/h/Backup/<name>", not chosen.
inline DeviceBackup sampleBackup(const char* name, const char* product, const char* version,
                                 std::optional<QDateTime> last, qint64 size = 1'000'000)
{
    DeviceBackup b;
    b.url = QStringLiteral("/h/Backup/") + QString::fromUtf8(name);
    b.deviceName = QString::fromUtf8(name);
    b.productType = QString::fromUtf8(product);
    b.osVersion = QString::fromUtf8(version);
    b.lastBackup = std::move(last);
    b.size = size;
    return b;
}

/// The folders of `backups`, in order.
inline QStringList backupPaths(const QList<DeviceBackup>& backups)
{
    QStringList p;
    for (const DeviceBackup& b : backups)
        p << b.url;
    return p;
}

} // namespace tidora::test
