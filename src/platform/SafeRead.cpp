// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::SafeRead {

int openAt(int dirFd, const char* path, int flags)
{
    // O_NOATIME is refused (EPERM) on files of other users, which then need a second, plain open.
    // Files of one owner come in runs (a walk of /usr as a user), so after a refusal this thread
    // opens plainly and asks for O_NOATIME afterwards, which costs less than a failed open and,
    // when granted, means the files are the user's own again.
    thread_local bool refused = false;
    if (!refused) {
        const int fd = ::openat(dirFd, path, flags | O_NOATIME);
        if (fd >= 0 || errno != EPERM)
            return fd;
        refused = true;
        return ::openat(dirFd, path, flags);
    }
    const int fd = ::openat(dirFd, path, flags);
    // Nothing is read before this: the access time cannot have moved yet.
    if (fd >= 0 && ::fcntl(fd, F_SETFL, flags | O_NOATIME) == 0)
        refused = false;
    return fd;
}

std::optional<QByteArray> file(const QString& path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Checked before opening: opening some devices already does something.
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    // Non-blocking: should the name turn into a FIFO between the check and the open, the open
    // returns at once and the check below refuses it.
    const int fd = openAt(AT_FDCWD, native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limit) {
        // One byte more than expected: filling it means the file grew while it was read.
        QByteArray data(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == data.size()) {
                if (got > limit)
                    break;
                data.resize(qsizetype(std::min<qint64>(limit + 1, qint64(got) * 2)));
            }
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0) {
                    data.truncate(got);
                    result = std::move(data);
                }
                break;
            }
            got += n;
        }
    }
    ::close(fd);
    return result;
}

} // namespace tidora::SafeRead
