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

// Copies the open file's bytes into a new file at `temp`, flushed to the disk; 0 or errno.
int copyInto(int in, const QByteArray& temp, mode_t mode)
{
    const UniqueFd out(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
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

int copyAcross(const QString& fromPath, const QString& toPath)
{
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    const UniqueFd in(::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return errno == ELOOP ? EXDEV : errno;
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EXDEV;
    const QByteArray folder = folderOf(to);
    const QByteArray temp =
        folder + "/.tidora-move-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
    if (const int e = copyInto(in.get(), temp, st.st_mode)) {
        ::unlink(temp.constData());
        return e;
    }
    if (const int e = rename(AT_FDCWD, temp.constData(), AT_FDCWD, to.constData())) {
        ::unlink(temp.constData());
        return e;
    }
    const UniqueFd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool durable = dir.get() >= 0 && ::fsync(dir.get()) == 0;
    // The source goes only once the copy is safe; if it cannot go, the copy does, so the file is
    // never in both places (nor in neither).
    if (!durable || ::unlink(from.constData()) != 0) {
        const int e = durable ? errno : EIO;
        ::unlink(to.constData());
        return e;
    }
    return 0;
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

} // namespace tidora::NoReplace
