// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <optional>

namespace tidora {

/// One measurement of the user's Trash folders. A plain value; equal when every field is.
struct TrashInfo {
    /// Bytes of every counted item: local + icloud + external.
    qint64 total = 0;
    /// Top-level entries of the Trash folders.
    int count = 0;
    /// Earliest time an item went into the Trash (its deletion date, else its modification time).
    std::optional<QDateTime> oldest;
    /// Items of the home Trash.
    qint64 local = 0;
    /// Kept for the record's shape; Linux has no cloud Trash of its own, so it stays 0.
    qint64 icloud = 0;
    /// Items of the Trash folders on other mounted volumes.
    qint64 external = 0;
    /// Whether the home Trash could be listed (a home Trash that does not exist yet lists as empty).
    bool readable = true;

    bool operator==(const TrashInfo&) const = default;
};

} // namespace tidora
