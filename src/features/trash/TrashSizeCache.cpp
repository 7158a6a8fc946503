// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashSizeCache.h"

#include "core/FS.h"
#include "platform/LinuxDirReader.h"

#include <QMutexLocker>

namespace tidora {

qint64 TrashSizeCache::size(const QByteArray& path)
{
    return size(path, LinuxDirReader::instance());
}

qint64 TrashSizeCache::size(const QByteArray& path, const DirReader& reader)
{
    // A folder's own time moves only when its direct contents change: a change deep inside a trashed
    // folder keeps the old size until the folder itself is touched. Good enough for a Trash.
    const std::optional<QDateTime> modified = FS::nativeModified(path);
    {
        QMutexLocker lock(&m_lock);
        const auto it = m_map.constFind(path);
        if (it != m_map.constEnd() && it->modified == modified)
            return it->size;
    }
    const qint64 bytes = FS::nativeSize(path, reader);
    QMutexLocker lock(&m_lock);
    m_map.insert(path, Entry{modified, bytes});
    ++m_measured;
    return bytes;
}

void TrashSizeCache::keep(const QSet<QByteArray>& paths)
{
    QMutexLocker lock(&m_lock);
    m_map.removeIf([&paths](QHash<QByteArray, Entry>::iterator it) { return !paths.contains(it.key()); });
}

int TrashSizeCache::measured() const
{
    QMutexLocker lock(&m_lock);
    return m_measured;
}

qsizetype TrashSizeCache::entries() const
{
    QMutexLocker lock(&m_lock);
    return m_map.size();
}

} // namespace tidora
