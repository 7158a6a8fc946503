// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NoReplace.h"

#include "platform/FileIo.h"
#include "platform/UniqueFd.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::NoReplace {

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Copies the open file's bytes into a new file `temp` in the folder `folderFd`, flushed to the disk;
// 0 or errno.
int copyInto(int in, int folderFd, const QByteArray& temp, mode_t mode)
{
    const UniqueFd out(
        ::openat(folderFd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
    if (out.get() < 0)
        return errno;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (!FileIo::writeAll(out.get(), QByteArray::fromRawData(buffer.constData(), n)))
            return errno ? errno : EIO;
    }
    struct stat st {};
    if (::fstat(in, &st) == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times); // the shot's date is its modification time here; best effort
    }
    return ::fsync(out.get()) == 0 ? 0 : errno;
}

} // namespace

int rename(int fromFd, const char* from, int toFd, const char* to)
{
    if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    struct stat st {};
    if (::fstatat(fromFd, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) && ::linkat(fromFd, from, toFd, to, 0) == 0) {
        if (::unlinkat(fromFd, from, 0) == 0)
            return 0;
        const int e = errno;
        ::unlinkat(toFd, to, 0);
        return e;
    }
    if (!S_ISDIR(st.st_mode) && errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    if (::fstatat(toFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(fromFd, from, toFd, to) == 0 ? 0 : errno;
}

namespace {

// The copy of `copyAcross` into the folder open at `toFd` (an O_PATH handle will do).
int copyAcrossAt(const QByteArray& from, int toFd, const QByteArray& toName)
{
    const UniqueFd in(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return errno == ELOOP ? EXDEV : errno;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EXDEV;
    const QByteArray temp =
        ".tidora-move-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
    if (const int e = copyInto(in.get(), toFd, temp, st.st_mode)) {
        ::unlinkat(toFd, temp.constData(), 0);
        return e;
    }
    if (const int e = rename(toFd, temp.constData(), toFd, toName.constData())) {
        ::unlinkat(toFd, temp.constData(), 0);
        return e;
    }
    const UniqueFd dir(::openat(toFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool durable = dir.get() >= 0 && ::fsync(dir.get()) == 0;
    // The source goes only once the copy is safe; if it cannot go, the copy does, so the file is
    // never in both places (nor in neither).
    if (!durable || ::unlink(from.constData()) != 0) {
        const int e = durable ? errno : EIO;
        ::unlinkat(toFd, toName.constData(), 0);
        return e;
    }
    return 0;
}

} // namespace

int copyAcross(const QString& fromPath, const QString& toPath)
{
    const QByteArray to = QFile::encodeName(toPath);
    const UniqueFd folder(::open(folderOf(to).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return errno;
    return copyAcrossAt(QFile::encodeName(fromPath), folder.get(), nameOf(to));
}

int move(const QString& fromPath, const QString& toPath)
{
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    const int e = rename(AT_FDCWD, from.constData(), AT_FDCWD, to.constData());
    if (e != EXDEV)
        return e;
    // The copy must not land over something either: the final rename refuses a taken name.
    return copyAcross(fromPath, toPath);
}

int moveInto(const QString& fromPath, int toFd, const QByteArray& toName)
{
    const QByteArray from = QFile::encodeName(fromPath);
    const int e = rename(AT_FDCWD, from.constData(), toFd, toName.constData());
    return e == EXDEV ? copyAcrossAt(from, toFd, toName) : e;
}

} // namespace tidora::NoReplace
