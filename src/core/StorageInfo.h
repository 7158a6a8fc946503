// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// Capacity of the volume that holds the home folder, in bytes, counted as `df` counts it.
struct StorageInfo {
    qint64 total = 0;
    /// What ordinary writes may still use (blocks free to unprivileged users).
    qint64 available = 0;
    /// Free blocks kept back for the superuser (ext4 keeps 5 % by default): neither used nor
    /// available to the user.
    qint64 reserved = 0;

    /// What files take: the total less every free block, the reserved ones included; never below 0.
    qint64 used() const;
    /// The used share of what the user can fill, used ÷ (used + available), as `df` shows it.
    double usedFraction() const;

    /// The home folder's volume; all 0 when it cannot be read. Any thread.
    static StorageInfo current();
    static StorageInfo of(const QString& path);
    /// The figures of a `statvfs` answer: blocks in all, free, free to ordinary users, block size.
    static StorageInfo fromBlocks(quint64 blocks, quint64 free, quint64 available, quint64 blockSize);

    bool operator==(const StorageInfo&) const = default;
};

} // namespace tidora
