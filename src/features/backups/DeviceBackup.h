// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tidora {

/// One iPhone or iPad backup folder; told apart by its path. The texts come from the backup's own
/// info list, written by another product: shown as read, never as markup. Value type.
struct DeviceBackup {
    /// The backup folder, as an absolute, cleaned path.
    QString url;
    /// The device's name, else the translated "unnamed device".
    QString deviceName;
    /// The kind of device for display ("iPhone", "iPad", …), not the raw product type.
    QString productType;
    /// The device's system version; empty when the list does not say.
    QString osVersion;
    /// When it was last backed up, else the folder's modification time; none when neither reads.
    std::optional<QDateTime> lastBackup;
    /// Allocated bytes of the whole folder; always above 0 for a listed backup.
    qint64 size = 0;
    /// Chosen for clean-up; never when found.
    bool selected = false;

    bool operator==(const DeviceBackup&) const = default;
};

} // namespace tidora
