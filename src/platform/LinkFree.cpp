#include "platform/LinkFree.h"

#include <QList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidora::LinkFree {

namespace {

UniqueFd walk(const QByteArray& path, bool make, int& error)
{
    UniqueFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = errno;
        return fd;
    }
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty())
            continue;
        if (part == "." || part == "..") {
            error = EINVAL;
            return UniqueFd();
        }
        int next = ::openat(fd.get(), part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Made here, then opened like any other: whatever took the name in between is judged the same.
        if (next < 0 && errno == ENOENT && make &&
            (::mkdirat(fd.get(), part.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(fd.get(), part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            error = errno;
            struct stat st {};
            if (error == ENOTDIR && ::fstatat(fd.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                error = ELOOP;
            return UniqueFd();
        }
        fd.reset(next);
    }
    return fd;
}

} // namespace

UniqueFd openFolder(const QByteArray& path, int& error)
{
    return walk(path, false, error);
}

UniqueFd makeFolders(const QByteArray& path, int& error)
{
    return walk(path, true, error);
}

} // namespace tidora::LinkFree
