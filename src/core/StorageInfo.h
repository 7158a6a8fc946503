#pragma once

#include <QString>

namespace tidora {

/// Capacity of the volume that holds the home folder, in bytes.
struct StorageInfo {
    qint64 total = 0;
    /// What ordinary writes may still use (blocks free to unprivileged users).
    qint64 available = 0;

    /// The home folder's volume; both 0 when it cannot be read. Any thread.
    static StorageInfo current();
    static StorageInfo of(const QString& path);

    bool operator==(const StorageInfo&) const = default;
};

} // namespace tidora
