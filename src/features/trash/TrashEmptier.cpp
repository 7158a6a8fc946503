#include "features/trash/TrashEmptier.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tidora::TrashEmptier {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString words(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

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

struct Remover {
    QStringList& failures;

    void fail(const QByteArray& path, int error)
    {
        failures << QFile::decodeName(path) + QStringLiteral(": ") + words(error);
    }

    // Removes `name` inside `parentFd` and everything below it; false when anything stayed.
    bool remove(int parentFd, const QByteArray& name, const QByteArray& path)
    {
        struct stat st {};
        if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return true;
            fail(path, errno);
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT)
                return true;
            fail(path, errno);
            return false;
        }

        Fd dir(::openat(parentFd, name.constData(), kDirFlags));
        if (dir.get() < 0 && errno == EACCES) {
            // Unreadable for its owner: give the owner access back, without following a link, then retry.
            if (::fchmodat(parentFd, name.constData(), (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0)
                dir.reset(::openat(parentFd, name.constData(), kDirFlags));
            else
                errno = EACCES;
        }
        if (dir.get() < 0) {
            fail(path, errno);
            return false;
        }
        struct stat opened {};
        if (::fstat(dir.get(), &opened) != 0) {
            fail(path, errno);
            return false;
        }
        // Removing entries needs write and search permission on the folder itself.
        if ((opened.st_mode & S_IRWXU) != S_IRWXU && ::fchmod(dir.get(), (opened.st_mode & 07777) | S_IRWXU) != 0) {
            fail(path, errno);
            return false;
        }
        int error = 0;
        const QList<QByteArray> children = namesIn(dir.get(), error);
        if (error) {
            fail(path, error);
            return false;
        }
        bool all = true;
        for (const QByteArray& child : children)
            all = remove(dir.get(), child, path + '/' + child) && all;
        if (!all)
            return false;
        if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
            return true;
        fail(path, errno);
        return false;
    }
};

// A folder of the Trash itself (files/ or info/): its own permissions are ours to fix too.
Fd openPart(int trashFd, const char* part, int& error)
{
    error = 0;
    Fd fd(::openat(trashFd, part, kDirFlags));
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
    Fd trash(::open(folder.constData(), kDirFlags));
    if (trash.get() < 0) {
        if (errno != ENOENT)
            Remover{report.failures}.fail(folder, errno);
        return;
    }
    // A Trash folder someone else made where ours would be (a shared volume) is not ours to empty.
    struct stat own {};
    if (::fstat(trash.get(), &own) != 0 || own.st_uid != ::geteuid())
        return;
    int error = 0;
    const Fd files = openPart(trash.get(), "files", error);
    if (files.get() < 0 && error != ENOENT) {
        Remover{report.failures}.fail(folder + "/files", error);
        return;
    }
    const Fd info = openPart(trash.get(), "info", error);

    Remover remover{report.failures};
    if (files.get() >= 0) {
        const QList<QByteArray> names = namesIn(files.get(), error);
        if (error)
            remover.fail(folder + "/files", error);
        for (const QByteArray& name : names) {
            if (!remover.remove(files.get(), name, folder + "/files/" + name))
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
