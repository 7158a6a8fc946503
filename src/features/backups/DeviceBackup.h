#pragma once

#include <QString>

namespace tidora {

/// One iPhone or iPad backup folder; told apart by its path.
struct DeviceBackup {
    /// The backup folder, as an absolute, cleaned path.
    QString url;
    QString deviceName;
    qint64 size = 0;
    bool selected = false;

    bool operator==(const DeviceBackup&) const = default;
};

} // namespace tidora
