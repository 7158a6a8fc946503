// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SizedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tidora::test {

namespace {
// Makes files of a given length, with or without blocks behind them, and measures free space. Both
// makers open through create, which adds missing parents and empties an existing file. They close
// the descriptor themselves.
int create(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
} // namespace

bool allocatedFile(const QString& path, qint64 bytes)
{
    const int fd = create(path);
    if (fd < 0)
        return false;
    // posix_fallocate returns the error number itself and leaves errno alone.
    const bool ok = ::posix_fallocate(fd, 0, bytes) == 0;
    ::close(fd);
    return ok;
}

bool sparseFile(const QString& path, qint64 bytes)
{
    const int fd = create(path);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, bytes) == 0;
    ::close(fd);
    return ok;
}

qint64 freeBytes(const QString& path)
{
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(path).constData(), &vfs) != 0)
        return -1;
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

} // namespace tidora::test
