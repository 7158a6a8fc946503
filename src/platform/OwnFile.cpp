// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnFile.h"

#include "platform/FileIo.h"
#include "platform/LinkFree.h"
#include "platform/NoReplace.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_LOGGING_CATEGORY(lcOwnFiles, "tidora.files")

namespace tidora::OwnFile {

namespace {

// The user's own group when it is theirs alone: named after them, their primary group, and nobody
// else a member. Read once: a process's user does not change.
std::optional<gid_t> privateGroup()
{
    static const std::optional<gid_t> group = []() -> std::optional<gid_t> {
        std::vector<char> buffer(16 * 1024);
        struct passwd pw {};
        struct passwd* user = nullptr;
        while (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) == ERANGE &&
               buffer.size() < (1U << 20))
            buffer.resize(buffer.size() * 2);
        if (!user)
            return std::nullopt;
        const QByteArray name(pw.pw_name);
        const gid_t gid = pw.pw_gid;
        struct group gr {};
        struct group* found = nullptr;
        while (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1U << 20))
            buffer.resize(buffer.size() * 2);
        if (!found || name != gr.gr_name)
            return std::nullopt;
        for (char** member = gr.gr_mem; member && *member; ++member)
            if (name != *member)
                return std::nullopt;
        return gid;
    }();
    return group;
}

Found kindOf(const struct stat& st, qint64 limit)
{
    if (S_ISLNK(st.st_mode))
        return Found::link;
    if (S_ISDIR(st.st_mode))
        return Found::folder;
    if (!S_ISREG(st.st_mode))
        return Found::special;
    if (!isUsersAlone(st))
        return Found::notOwn;
    return st.st_size > limit ? Found::tooLarge : Found::file;
}

// Closes a file or folder of the user's to everyone else; the owner's own rights stay as they are
// (a folder the user made read-only stays so). A failure (a read-only volume) changes nothing else.
void closeToOthers(int fd, const struct stat& st)
{
    if (st.st_mode & 077)
        ::fchmod(fd, st.st_mode & 0700);
}

const char* wordsFor(Found found)
{
    switch (found) {
    case Found::link:
        return "a link";
    case Found::special:
        return "a FIFO, device or socket";
    case Found::folder:
        return "a folder";
    case Found::notOwn:
        return "a file another user owns or can write";
    case Found::tooLarge:
        return "a file past its size cap";
    default:
        return "something unexpected";
    }
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

Opened unreadable(int error)
{
    Opened o;
    o.found = Found::unreadable;
    o.error = error;
    return o;
}

} // namespace

bool isForeign(Found found)
{
    return found == Found::link || found == Found::special || found == Found::folder || found == Found::notOwn;
}

bool isUsersAlone(const struct stat& st)
{
    if (st.st_uid != ::geteuid())
        return false;
    if (S_ISLNK(st.st_mode))
        return true;
    if (st.st_mode & S_IWOTH)
        return false;
    return !(st.st_mode & S_IWGRP) || privateGroup() == st.st_gid;
}

Opened open(const QString& path, qint64 limit)
{
    const QByteArray p = QFile::encodeName(path);
    // A handle on the entry itself: opens no device, follows no link, reads nothing.
    const UniqueFd entry(::open(p.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.get() < 0) {
        if (errno == ENOENT)
            return Opened{};
        return unreadable(errno);
    }
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0)
        return unreadable(errno);
    Opened o;
    o.found = kindOf(st, limit);
    if (o.found != Found::file)
        return o;
    // Opened again through that handle, so it is the very file just looked at whatever took its name
    // meanwhile; by its name only where /proc is missing, still without following a link.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(entry.get());
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(self.constData(), flags);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        fd = ::open(p.constData(), flags | O_NOFOLLOW);
    if (fd < 0)
        return unreadable(errno);
    o.fd = UniqueFd(fd);
    if (::fstat(fd, &st) != 0)
        return unreadable(errno);
    o.found = kindOf(st, limit);
    if (o.found != Found::file) {
        o.fd.reset();
        return o;
    }
    closeToOthers(fd, st);
    // Known to be a regular file: reads may wait for the disk like any other.
    const int now = ::fcntl(fd, F_GETFL);
    if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0)
        return unreadable(errno);
    return o;
}

namespace {

// `setAside` for the entry `name` in the folder open at `dirFd` (AT_FDCWD: `name` is a path), which
// `path` names in the log.
std::optional<QString> setAsideAt(int dirFd, const QByteArray& name, const QString& path, const char* why)
{
    const QByteArray suffix = ".aside-" + QByteArray::number(QDateTime::currentSecsSinceEpoch());
    for (int n = 1; n <= 100; ++n) {
        const QByteArray tail = n == 1 ? suffix : suffix + '-' + QByteArray::number(n);
        const QByteArray to = name + tail;
        const int e = NoReplace::rename(dirFd, name.constData(), dirFd, to.constData());
        if (e == 0) {
            const QString moved = path + QFile::decodeName(tail);
            qCWarning(lcOwnFiles) << "set aside" << path << "as" << moved << "-" << why;
            return moved;
        }
        if (e != EEXIST) {
            qCWarning(lcOwnFiles) << "cannot set aside" << path << "-" << why << "-" << strerror(e);
            errno = e;
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

} // namespace

std::optional<QString> setAside(const QString& path, const char* why)
{
    return setAsideAt(AT_FDCWD, QFile::encodeName(path), path, why);
}

Opened openOrClear(const QString& path, qint64 limit, QString* movedTo)
{
    Opened o = open(path, limit);
    if (!isForeign(o.found))
        return o;
    const auto moved = setAside(path, wordsFor(o.found));
    if (!moved)
        return unreadable(errno);
    if (movedTo)
        *movedTo = *moved;
    return Opened{};
}

std::optional<QByteArray> read(const QString& path, qint64 limit)
{
    const Opened o = openOrClear(path, limit);
    if (o.found != Found::file)
        return std::nullopt;
    struct stat st {};
    ::fstat(o.fd.get(), &st);
    // One byte more than expected: filling it means the file grew while it was read.
    QByteArray data(qsizetype(std::min<qint64>(qint64(st.st_size), limit)) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got > limit)
                return std::nullopt;
            data.resize(qsizetype(std::min<qint64>(limit + 1, qint64(got) * 2)));
        }
        const qsizetype n = FileIo::readSome(o.fd.get(), data.data() + got, data.size() - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

QString clearWay(const QString& path, qint64 limit)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return {};
    const Found found = kindOf(st, limit);
    if (found != Found::file)
        return setAside(path, wordsFor(found)).value_or(QString());
    // Known to be a regular file: opening it waits on nothing.
    const UniqueFd fd(::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode))
        closeToOthers(fd.get(), st);
    return {};
}

namespace {

// Missing folders above `p` are made private too, as the base-directory rules ask of the folders
// they name.
bool makeParents(const QByteArray& p)
{
    const QByteArray parent = folderOf(p);
    if (parent == p || parent == "/" || parent == ".")
        return true;
    struct stat st {};
    if (::stat(parent.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT || !makeParents(parent))
        return false;
    return ::mkdir(parent.constData(), 0700) == 0 || errno == EEXIST;
}

// A folder of Tidora's as it stands in the folder above it, judged through the handles opened.
struct FolderAt {
    UniqueFd above;    ///< the folder above, reached through no link but the user's or the system's
    UniqueFd fd;       ///< the folder itself when it is to be used
    struct stat st {}; ///< what `fd` is
    bool viaLink = false;
    const char* why = nullptr; ///< when what stands there is to be set aside
    int error = 0;             ///< else why there is no folder (ENOENT: nothing there)
};

// The folder above `p`: where the path is plain, walked without taking a link another user made,
// since whoever owns a link decides where it leads.
UniqueFd openAbove(const QByteArray& p, int& error)
{
    const QByteArray above = folderOf(p);
    if (p.startsWith('/') && !p.contains("/./") && !p.contains("/../") && !p.endsWith("/.") && !p.endsWith("/.."))
        return LinkFree::openFolder(above, error, LinkFree::Links::ownFollowed);
    UniqueFd fd(::open(above.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    error = fd.get() < 0 ? errno : 0;
    return fd;
}

// Opens a folder, readable where it can be so its mode can be changed through the handle.
int openFolderIn(int dirFd, const char* name, int flags)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    return fd >= 0 || errno != EACCES ? fd : ::openat(dirFd, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
}

// What stands at `p`, looked at once through handles: a folder is opened without following a link,
// and a link is followed only when the user made it, from a handle on that very link, to a folder
// that is the user's alone; so nothing swapped in by name after a look is ever taken instead.
FolderAt folderAt(const QByteArray& p)
{
    FolderAt f;
    f.above = openAbove(p, f.error);
    if (f.above.get() < 0)
        return f;
    const QByteArray name = nameOf(p);
    f.fd = UniqueFd(openFolderIn(f.above.get(), name.constData(), O_NOFOLLOW));
    if (f.fd.get() >= 0) {
        if (::fstat(f.fd.get(), &f.st) != 0)
            f.error = errno;
        else if (f.st.st_uid != ::geteuid())
            f.why = "a folder another user owns";
        if (f.error || f.why)
            f.fd.reset();
        return f;
    }
    if (errno != ELOOP && errno != ENOTDIR) {
        f.error = errno;
        return f;
    }
    const UniqueFd link(::openat(f.above.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (link.get() < 0 || ::fstat(link.get(), &st) != 0) {
        f.error = errno;
        return f;
    }
    if (!S_ISLNK(st.st_mode)) {
        f.why = S_ISDIR(st.st_mode) ? nullptr : "not a folder";
        f.error = f.why ? 0 : EAGAIN; // a folder again by now: looked at anew
        return f;
    }
    if (st.st_uid != ::geteuid()) {
        f.why = "a link another user made";
        return f;
    }
    f.viaLink = true;
    char target[PATH_MAX];
    const ssize_t n = ::readlinkat(link.get(), "", target, sizeof target - 1);
    if (n <= 0) {
        f.error = n < 0 ? errno : ENOENT;
        return f;
    }
    target[n] = '\0';
    f.fd = UniqueFd(openFolderIn(f.above.get(), target, 0));
    if (f.fd.get() < 0) {
        // The user's own link to a disk that is not there: theirs to mend.
        f.error = errno;
        if (errno == ENOTDIR)
            f.why = "a link to something other than a folder";
        return f;
    }
    if (::fstat(f.fd.get(), &f.st) != 0)
        f.error = errno;
    else if (f.st.st_uid != ::geteuid())
        f.why = "a link to a folder another user owns";
    else if (!isUsersAlone(f.st))
        f.why = "a link to a folder others can write";
    if (f.error || f.why)
        f.fd.reset();
    return f;
}

bool settleFolder(const QString& path, bool make)
{
    const QByteArray p = QFile::encodeName(path);
    // A few rounds: whatever is set aside, or made by another thread meanwhile, is judged again.
    for (int round = 0; round < 6; ++round) {
        const FolderAt f = folderAt(p);
        if (f.fd.get() >= 0) {
            // A folder reached through the user's link is one of theirs, used as it is: its mode is
            // theirs, and Tidora's files in it are private anyway. Only the change goes through the
            // handle judged, so a folder swapped in by name meanwhile is never touched.
            if (!f.viaLink)
                closeToOthers(f.fd.get(), f.st);
            return true;
        }
        if (f.why) {
            if (!setAsideAt(f.above.get(), nameOf(p), path, f.why) && errno != ENOENT)
                return false;
            continue;
        }
        if (f.error == EAGAIN)
            continue;
        if (f.error != ENOENT || !make || f.viaLink)
            return false;
        if (f.above.get() < 0) {
            if (!makeParents(p))
                return false;
            continue;
        }
        if (::mkdirat(f.above.get(), nameOf(p).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

bool keepFolder(const QString& path)
{
    return settleFolder(path, false);
}

bool makeFolder(const QString& path)
{
    return settleFolder(path, true);
}

Writer::Writer(QString path, mode_t mode) : m_path(std::move(path)), m_mode(mode) {}

Writer::~Writer()
{
    cancel();
}

bool Writer::open()
{
    cancel();
    m_failed = false;
    const QByteArray p = QFile::encodeName(m_path);
    // Only into a folder of the user's alone, held open: one swapped in by name afterwards, or reached
    // through a link someone else made, never receives the file.
    FolderAt folder = folderAt(folderOf(p));
    if (folder.fd.get() < 0 || !isUsersAlone(folder.st)) {
        errno = folder.fd.get() < 0 && !folder.why ? folder.error : EPERM;
        return false;
    }
    m_folder = std::move(folder.fd);
    const QByteArray temp =
        '.' + nameOf(p) + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    m_file = UniqueFd(
        ::openat(m_folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, m_mode));
    if (m_file.get() < 0)
        return false;
    m_temp = temp;
    return true;
}

bool Writer::write(QByteArrayView data)
{
    if (m_file.get() < 0 || m_failed)
        return false;
    if (!FileIo::writeAll(m_file.get(), QByteArray::fromRawData(data.data(), data.size()))) {
        m_failed = true;
        return false;
    }
    return true;
}

bool Writer::commit(bool replace)
{
    if (m_file.get() < 0 || m_temp.isEmpty() || m_failed) {
        cancel();
        errno = m_failed ? EIO : EBADF;
        return false;
    }
    const bool synced = ::fsync(m_file.get()) == 0;
    const int syncError = errno;
    m_file.reset();
    if (!synced) {
        cancel();
        errno = syncError;
        return false;
    }
    const QByteArray name = nameOf(QFile::encodeName(m_path));
    struct stat st {};
    if (::fstatat(m_folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        // Replaced, a link would be gone without a word; a folder cannot be replaced at all.
        if (!setAsideAt(m_folder.get(), name, m_path, wordsFor(kindOf(st, 0)))) {
            const int e = errno;
            cancel();
            errno = e;
            return false;
        }
    }
    const int e =
        replace ? (::renameat(m_folder.get(), m_temp.constData(), m_folder.get(), name.constData()) == 0 ? 0 : errno)
                : NoReplace::rename(m_folder.get(), m_temp.constData(), m_folder.get(), name.constData());
    if (e != 0) {
        cancel();
        errno = e;
        return false;
    }
    m_temp.clear();
    // The new name itself must survive a crash too.
    return ::fsync(m_folder.get()) == 0;
}

void Writer::cancel()
{
    m_file.reset();
    if (!m_temp.isEmpty() && m_folder.get() >= 0)
        ::unlinkat(m_folder.get(), m_temp.constData(), 0);
    m_temp.clear();
}

bool write(const QString& path, QByteArrayView data)
{
    Writer w(path);
    return w.open() && w.write(data) && w.commit();
}

} // namespace tidora::OwnFile
