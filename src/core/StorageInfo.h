#pragma once

#include <QString>

namespace tidora {

/// Capacity of the startup volume ("/"), in bytes.
struct StorageInfo {
    qint64 total = 0;
    /// What ordinary writes may still use (blocks free to unprivileged users).
    qint64 available = 0;

    /// Both 0 when the volume cannot be read. Any thread.
    static StorageInfo current();
    static StorageInfo of(const QString& path);

    bool operator==(const StorageInfo&) const = default;
};

} // namespace tidora
