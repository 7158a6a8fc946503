// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashEmptier.h"

#include "platform/UniqueFd.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tidora::TrashEmptier {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
// Folders held open at once. A tree deeper than this is not followed down with ever more handles:
// its deep folders are lifted to the top of the item and emptied from there.
constexpr std::size_t kOpenLevels = 48;
// A listing that misses entries removed meanwhile is read again, a few times at most.
constexpr int kRereads = 3;

QString words(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

// The volume a handle lies on, down to the mount: a bind mount of the same file system has the same
// device number but a mount of its own.
struct Volume {
    dev_t dev = 0;
    std::optional<quint64> mount;
    bool operator==(const Volume&) const = default;
};

std::optional<Volume> volumeOf(int fd)
{
    struct statx stx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_MNT_ID, &stx) != 0)
        return std::nullopt;
    Volume v;
    v.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    if (stx.stx_mask & STATX_MNT_ID)
        v.mount = stx.stx_mnt_id;
    return v;
}

// Opens the folder `name` inside `parentFd` for emptying. Folders without read, write or search
// permission for their owner (a Go module cache is read-only) are given it back, never through a link.
int openForEmptying(int parentFd, const char* name, int& error)
{
    int fd = ::openat(parentFd, name, kDirFlags);
    if (fd < 0 && errno == EACCES) {
        struct stat st {};
        if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
            ::fchmodat(parentFd, name, (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
            fd = ::openat(parentFd, name, kDirFlags);
        else
            errno = EACCES;
    }
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 ||
        ((opened.st_mode & S_IRWXU) != S_IRWXU && ::fchmod(fd, (opened.st_mode & 07777) | S_IRWXU) != 0)) {
        error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr std::size_t kListingBuffer = 8 * 1024;

// One open folder of the walk down an item, listed a buffer at a time.
struct Level {
    int handle = -1;
    QByteArray name;    ///< its name in the level above
    bool stuck = false; ///< something inside stays, so the folder itself cannot go
    bool grew = false;  ///< folders were lifted into it since the listing began
    int rereads = 0;
    long filled = 0; ///< bytes of listing in the buffer
    long offset = 0; ///< next entry in the buffer

    int fd() const { return handle; }
};

// Deletes one top-level item of a Trash, iteratively: memory and handles stay bounded whatever the
// depth, and the walk never leaves the volume the Trash lies on.
class ItemRemover {
public:
    ItemRemover(int filesFd, QByteArray filesPath, Volume volume, QStringList& failures)
        : m_filesFd(filesFd), m_filesPath(std::move(filesPath)), m_volume(volume), m_failures(failures)
    {
    }
    ~ItemRemover()
    {
        for (Level& l : m_levels)
            ::close(l.handle);
    }
    ItemRemover(const ItemRemover&) = delete;
    ItemRemover& operator=(const ItemRemover&) = delete;

    // True when the item is gone.
    bool remove(const QByteArray& name)
    {
        struct stat st {};
        if (::fstatat(m_filesFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || fail(name, errno);
        if (!S_ISDIR(st.st_mode))
            return ::unlinkat(m_filesFd, name.constData(), 0) == 0 || errno == ENOENT || fail(name, errno);
        if (!push(m_filesFd, name))
            return false;
        while (!m_levels.empty())
            step();
        return m_itemGone;
    }

private:
    bool fail(const QByteArray& name, int error) { return fail(name, words(error)); }
    bool fail(const QByteArray& name, const QString& reason)
    {
        QByteArray path = m_filesPath;
        for (const Level& l : m_levels)
            path += '/' + l.name;
        m_failures << QFile::decodeName(path + '/' + name) + QStringLiteral(": ") + reason;
        if (!m_levels.empty())
            m_levels.back().stuck = true;
        return false;
    }

    int parentFd() const { return m_levels.size() >= 2 ? m_levels[m_levels.size() - 2].fd() : m_filesFd; }

    bool push(int parentFd, const QByteArray& name, int rereads = 0)
    {
        int error = 0;
        UniqueFd fd(openForEmptying(parentFd, name.constData(), error));
        if (fd.get() < 0)
            return fail(name, error);
        // Another volume mounted inside a trashed folder keeps its files: emptying stops at its edge.
        if (volumeOf(fd.get()) != std::optional<Volume>(m_volume))
            return fail(name, QStringLiteral("another volume is mounted here; it was left alone"));
        // One listing buffer per depth, made once: a walk that goes up and down never asks for memory.
        if (m_buffers.size() <= m_levels.size())
            m_buffers.emplace_back(new char[kListingBuffer]);
        m_levels.push_back(Level{fd.release(), name, false, false, rereads, 0, 0});
        return true;
    }

    // The next entry of the innermost folder; null at the end (errno 0) or on an error.
    const struct dirent64* next(Level& level)
    {
        char* buffer = m_buffers[m_levels.size() - 1].get();
        if (level.offset >= level.filled) {
            level.filled = ::getdents64(level.handle, buffer, kListingBuffer);
            level.offset = 0;
            if (level.filled <= 0) {
                errno = level.filled < 0 ? errno : 0;
                level.filled = 0;
                return nullptr;
            }
        }
        const auto* e = reinterpret_cast<const struct dirent64*>(buffer + level.offset);
        level.offset += e->d_reclen;
        return e;
    }

    void step()
    {
        Level& level = m_levels.back();
        const struct dirent64* e = next(level);
        if (!e) {
            if (errno != 0) {
                const int error = errno;
                const QByteArray name = level.name;
                finishLevel(false);
                fail(name, error);
                return;
            }
            if (level.grew) {
                level.grew = false;
                ::lseek(level.handle, 0, SEEK_SET);
                return;
            }
            finishLevel(true);
            return;
        }
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            return;
        struct stat st {};
        if (::fstatat(level.fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                fail(name, errno);
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(level.fd(), name, 0) != 0 && errno != ENOENT)
                fail(name, errno);
            return;
        }
        if (m_levels.size() < kOpenLevels) {
            push(level.fd(), QByteArray(name));
            return;
        }
        lift(name);
    }

    // Too deep to hold one more handle: the folder moves up to the item's top, on the same volume,
    // and is emptied from there once the current folders are done.
    void lift(const char* name)
    {
        Level& level = m_levels.back();
        Level& top = m_levels.front();
        // Its ".." changes, which takes write permission on it: given back first, as when it is opened.
        int modeError = 0;
        struct stat st {};
        if (::fstatat(level.fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU &&
            ::fchmodat(level.fd(), name, (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) != 0)
            modeError = errno;
        for (;;) {
            const QByteArray lifted = ".tidora-lifted-" + QByteArray::number(++m_lifted);
            if (::renameat2(level.fd(), name, top.fd(), lifted.constData(), RENAME_NOREPLACE) == 0) {
                top.grew = true;
                return;
            }
            if (errno == EEXIST)
                continue;
            if (errno == ENOENT)
                return; // gone meanwhile, as in the listing
            // Refused for want of the permission that could not be given back: that is the reason.
            fail(name, modeError != 0 && (errno == EACCES || errno == EPERM) ? modeError : errno);
            return;
        }
    }

    // The listing of the innermost folder is done: remove it from the folder above.
    void finishLevel(bool listed)
    {
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        ::close(done.handle);
        const int above = m_levels.empty() ? m_filesFd : m_levels.back().fd();
        const bool isItem = m_levels.empty();
        if (!listed || done.stuck) {
            if (!m_levels.empty())
                m_levels.back().stuck = true;
            return;
        }
        if (::unlinkat(above, done.name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            if (isItem)
                m_itemGone = true;
            return;
        }
        const int error = errno;
        // Removing entries while listing may hide others from the same listing: read it again.
        if (error == ENOTEMPTY && done.rereads < kRereads) {
            push(above, done.name, done.rereads + 1);
            return;
        }
        fail(done.name, error);
    }

    int m_filesFd;
    QByteArray m_filesPath;
    Volume m_volume;
    QStringList& m_failures;
    std::vector<Level> m_levels;
    std::vector<std::unique_ptr<char[]>> m_buffers;
    quint64 m_lifted = 0;
    bool m_itemGone = false;
};

// Names in an open folder, read through a copy of its descriptor so the original stays usable.
QList<QByteArray> namesIn(int dirFd, int& error)
{
    QList<QByteArray> names;
    error = 0;
    const int copy = ::openat(dirFd, ".", kDirFlags);
    if (copy < 0) {
        error = errno;
        return names;
    }
    DIR* d = ::fdopendir(copy);
    if (!d) {
        error = errno;
        ::close(copy);
        return names;
    }
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names << name;
        errno = 0;
    }
    error = errno;
    ::closedir(d);
    return names;
}

void fail(QStringList& failures, const QByteArray& path, int error)
{
    failures << QFile::decodeName(path) + QStringLiteral(": ") + words(error);
}

// A folder of the Trash itself (files/ or info/): its own permissions are ours to fix too.
UniqueFd openPart(int trashFd, const char* part, int& error)
{
    error = 0;
    UniqueFd fd(::openat(trashFd, part, kDirFlags));
    if (fd.get() < 0) {
        error = errno;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmod(fd.get(), (st.st_mode & 07777) | S_IRWXU);
    return fd;
}

void emptyOne(const QByteArray& folder, Report& report)
{
    UniqueFd trash(::open(folder.constData(), kDirFlags));
    if (trash.get() < 0) {
        if (errno != ENOENT)
            fail(report.failures, folder, errno);
        return;
    }
    // A Trash folder someone else made where ours would be (a shared volume) is not ours to empty.
    struct stat own {};
    if (::fstat(trash.get(), &own) != 0 || own.st_uid != ::geteuid())
        return;
    int error = 0;
    const UniqueFd files = openPart(trash.get(), "files", error);
    if (files.get() < 0 && error != ENOENT) {
        fail(report.failures, folder + "/files", error);
        return;
    }
    const UniqueFd info = openPart(trash.get(), "info", error);

    if (files.get() >= 0) {
        const auto volume = volumeOf(files.get());
        const QList<QByteArray> names = namesIn(files.get(), error);
        if (error || !volume)
            fail(report.failures, folder + "/files", error ? error : errno);
        for (const QByteArray& name : volume ? names : QList<QByteArray>()) {
            ItemRemover remover(files.get(), folder + "/files", *volume, report.failures);
            if (!remover.remove(name))
                continue; // its record stays with what is left of it
            ++report.removed;
            if (info.get() >= 0)
                ::unlinkat(info.get(), QByteArray(name + ".trashinfo").constData(), 0);
        }
    }
    if (info.get() < 0)
        return;
    // Records whose item is gone (or never arrived) say nothing any more.
    for (const QByteArray& name : namesIn(info.get(), error)) {
        if (!name.endsWith(".trashinfo"))
            continue;
        const QByteArray item = name.chopped(10);
        struct stat st {};
        const bool itemThere =
            files.get() >= 0 && ::fstatat(files.get(), item.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!itemThere && ::fstatat(info.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(st.st_mode))
            ::unlinkat(info.get(), name.constData(), 0);
    }
}

} // namespace

Report empty(const QStringList& folders)
{
    Report report;
    for (const QString& folder : folders)
        emptyOne(QFile::encodeName(folder), report);
    return report;
}

} // namespace tidora::TrashEmptier
