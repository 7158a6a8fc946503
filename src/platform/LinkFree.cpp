// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinkFree.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tidora::LinkFree {

namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

// Notes a folder just opened; false (with `error`) when it cannot even be looked at.
bool note(Trail* trail, int fd, int& error)
{
    if (!trail)
        return true;
    const auto step = Step::at(fd, "");
    if (!step) {
        error = errno;
        return false;
    }
    trail->steps << *step;
    return true;
}

UniqueFd walk(QByteArray path, bool make, Links links, int& error, Trail* trail)
{
    if (trail)
        *trail = {};
    for (int hops = 0;; ++hops) {
        UniqueFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0 || !note(trail, fd.get(), error)) {
            if (fd.get() < 0)
                error = errno;
            return UniqueFd();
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
                if (!note(trail, fd.get(), error))
                    return UniqueFd();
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
            if (trail) {
                const auto link = Step::at(fd.get(), part.constData());
                if (!link)
                    return UniqueFd();
                trail->steps << *link;
            }
            QByteArray text(target, int(n));
            if (!text.startsWith('/'))
                text = walked + '/' + text;
            QByteArray rest;
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                rest += '/' + parts.at(j);
            path = QFile::encodeName(QDir::cleanPath(QFile::decodeName(text))) + rest;
            restarted = true;
        }
        if (!restarted) {
            if (trail)
                trail->real = walked.isEmpty() ? QByteArray("/") : walked;
            return fd;
        }
    }
}

} // namespace

std::optional<Step> Step::at(int dirFd, const char* name)
{
    struct statx sx {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(dirFd, name, flags, STATX_INO | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    Step step{quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)), quint64(sx.stx_ino)};
    if (sx.stx_mask & STATX_BTIME) {
        step.bornSec = sx.stx_btime.tv_sec;
        step.bornNsec = sx.stx_btime.tv_nsec;
    }
    return step;
}

UniqueFd openFolder(const QByteArray& path, int& error, Links links, Trail* trail)
{
    return walk(path, false, links, error, trail);
}

UniqueFd makeFolders(const QByteArray& path, int& error, Links links)
{
    return walk(path, true, links, error, nullptr);
}

} // namespace tidora::LinkFree
