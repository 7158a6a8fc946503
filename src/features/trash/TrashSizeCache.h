#pragma once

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
    /// Allocated bytes of the item (0 for a link or an unreadable item). Any thread.
    qint64 size(const QString& path);
    qint64 size(const QString& path, const DirReader& reader);
    /// Drops every entry whose path is not in `paths`.
    void keep(const QSet<QString>& paths);

    /// How many sizes were measured rather than reused since the cache was made.
    int measured() const;
    qsizetype entries() const;

private:
    struct Entry {
        std::optional<QDateTime> modified;
        qint64 size = 0;
    };

    mutable QMutex m_lock;
    QHash<QString, Entry> m_map;
    int m_measured = 0;
};

} // namespace tidora
