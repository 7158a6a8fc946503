#include "core/StorageInfo.h"

#include <QDir>
#include <QFile>
#include <sys/statvfs.h>

namespace tidora {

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
    return {qint64(vfs.f_blocks) * qint64(vfs.f_frsize), qint64(vfs.f_bavail) * qint64(vfs.f_frsize)};
}

} // namespace tidora
