// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

namespace tidora {

class DirReader;

/// Last measured size of each top-level Trash item, reused while the item's modification time is
/// unchanged, so a tick over an unchanged Trash walks no folder tree again. Shared between the Trash
/// store (main thread) and its scans (background pool); every map access holds the lock, the
/// measuring itself never does.
class TrashSizeCache {
public:
    /// Allocated bytes of the item at the native path (0 for a link or an unreadable item). By bytes,
    /// so a name that is not UTF-8 is measured like any other. Any thread.
    qint64 size(const QByteArray& path);
    qint64 size(const QByteArray& path, const DirReader& reader);
    /// Drops every entry whose path is not in `paths`.
    void keep(const QSet<QByteArray>& paths);

    /// How many sizes were measured rather than reused since the cache was made.
    int measured() const;
    qsizetype entries() const;

private:
    struct Entry {
        std::optional<QDateTime> modified;
        qint64 size = 0;
    };

    mutable QMutex m_lock;
    QHash<QByteArray, Entry> m_map;
    int m_measured = 0;
};

} // namespace tidora
