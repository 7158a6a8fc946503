// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::FileIo {

int openRegular(const QByteArray& path, bool followLink)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        errno = folder ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

qsizetype readSome(int fd, char* into, qsizetype size)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size_t(size));
        if (n >= 0 || errno != EINTR)
            return qsizetype(n);
    }
}

std::optional<QByteArray> readRegular(const QByteArray& path, qsizetype maxBytes, bool followLink)
{
    const int fd = openRegular(path, followLink);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    ::fstat(fd, &st);
    QByteArray data;
    data.reserve(std::min<qsizetype>(qsizetype(st.st_size), maxBytes));
    char buffer[64 * 1024];
    while (data.size() < maxBytes) {
        const qsizetype n = readSome(fd, buffer, std::min<qsizetype>(sizeof buffer, maxBytes - data.size()));
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            errno = e;
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace tidora::FileIo
