// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StorageInfo.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/statvfs.h>

namespace tidora {

qint64 StorageInfo::used() const
{
    return std::max<qint64>(total - available - reserved, 0);
}

double StorageInfo::usedFraction() const
{
    const qint64 u = used();
    const qint64 fillable = u + std::max<qint64>(available, 0);
    return fillable > 0 ? double(u) / double(fillable) : 0.0;
}

StorageInfo StorageInfo::current()
{
    // Linux often keeps /home on a volume of its own: "/" would show a disk that cleaning does not free.
    return of(QDir::homePath());
}

StorageInfo StorageInfo::of(const QString& path)
{
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return {};
    return fromBlocks(vfs.f_blocks, vfs.f_bfree, vfs.f_bavail, vfs.f_frsize);
}

StorageInfo StorageInfo::fromBlocks(quint64 blocks, quint64 free, quint64 available, quint64 blockSize)
{
    const auto bytes = [blockSize](quint64 n) { return qint64(n * blockSize); };
    return {bytes(blocks), bytes(available), free > available ? bytes(free - available) : 0};
}

} // namespace tidora
