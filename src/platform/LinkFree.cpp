#include "platform/LinkFree.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::LinkFree {

namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

UniqueFd walk(QByteArray path, bool make, Links links, int& error)
{
    for (int hops = 0;; ++hops) {
        UniqueFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0) {
            error = errno;
            return fd;
        }
        const QList<QByteArray> parts = path.split('/');
        QByteArray walked; // every folder on it is a real folder, so ".." in a link's text is lexical here
        bool restarted = false;
        for (qsizetype i = 0; i < parts.size() && !restarted; ++i) {
            const QByteArray& part = parts.at(i);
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
            if (next >= 0) {
                fd.reset(next);
                walked += '/' + part;
                continue;
            }
            error = errno;
            struct stat st {};
            if ((error != ENOTDIR && error != ELOOP) ||
                ::fstatat(fd.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
                return UniqueFd();
            error = ELOOP;
            // Only a link the user or the system made is taken; nobody else can make one owned by them.
            if (links != Links::ownFollowed || (st.st_uid != ::geteuid() && st.st_uid != 0) || hops >= kMaxLinks)
                return UniqueFd();
            char target[PATH_MAX];
            const ssize_t n = ::readlinkat(fd.get(), part.constData(), target, sizeof target - 1);
            if (n <= 0)
                return UniqueFd();
            QByteArray text(target, int(n));
            if (!text.startsWith('/'))
                text = walked + '/' + text;
            QByteArray rest;
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                rest += '/' + parts.at(j);
            path = QFile::encodeName(QDir::cleanPath(QFile::decodeName(text))) + rest;
            restarted = true;
        }
        if (!restarted)
            return fd;
    }
}

} // namespace

UniqueFd openFolder(const QByteArray& path, int& error, Links links)
{
    return walk(path, false, links, error);
}

UniqueFd makeFolders(const QByteArray& path, int& error, Links links)
{
    return walk(path, true, links, error);
}

} // namespace tidora::LinkFree
