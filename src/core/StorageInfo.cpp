#include "core/StorageInfo.h"

#include <QFile>
#include <sys/statvfs.h>

namespace tidora {

StorageInfo StorageInfo::current()
{
    return of(QStringLiteral("/"));
}

StorageInfo StorageInfo::of(const QString& path)
{
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return {};
    return {qint64(vfs.f_blocks) * qint64(vfs.f_frsize), qint64(vfs.f_bavail) * qint64(vfs.f_frsize)};
}

} // namespace tidora
