// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxTrash.h"

#include "platform/FileIo.h"
#include "platform/LinkFree.h"
#include "platform/NoReplace.h"
#include "platform/OwnFile.h"
#include "platform/TrashInfoFile.h"
#include "platform/UniqueFd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora {

struct LinuxTrash::Place {
    QByteArray dir;    ///< the Trash folder, links resolved
    QByteArray topdir; ///< the volume's top folder; empty for the home Trash (absolute Path=)
    UniqueFd files;    ///< its files folder, judged through this very handle
    UniqueFd info;     ///< its info folder, likewise
};

namespace {

// ".trashinfo" must still fit in a file name of 255 bytes.
constexpr qsizetype kMaxName = 255 - 10;

QString words(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

TrashMove failure(TrashMove::Kind kind, int error, const QString& message = {})
{
    return TrashMove::refused(kind, error, message.isEmpty() ? words(error) : message);
}

// How the system's refusal of the item or its folder reads to the caller.
TrashMove::Kind kindOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TrashMove::Kind::gone;
    case ENAMETOOLONG:
        return TrashMove::Kind::tooLong;
    case ELOOP:
        return TrashMove::Kind::changed;
    case EACCES:
    case EPERM:
        return TrashMove::Kind::denied;
    default:
        return TrashMove::Kind::other;
    }
}

TrashMove failure(int error)
{
    return failure(kindOf(error), error);
}

QByteArray parentOf(const QByteArray& p)
{
    const qsizetype slash = p.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : p.left(slash);
}

QByteArray nameOf(const QByteArray& p)
{
    return p.mid(p.lastIndexOf('/') + 1);
}

QByteArray join(const QByteArray& dir, const QByteArray& name)
{
    return dir == "/" ? QByteArray("/" + name) : QByteArray(dir + '/' + name);
}

std::optional<QByteArray> realPath(const QByteArray& p)
{
    char* r = ::realpath(p.constData(), nullptr);
    if (!r)
        return std::nullopt;
    QByteArray out(r);
    free(r);
    return out;
}

// Where an open descriptor really is; absent when /proc cannot say.
std::optional<QByteArray> pathOfFd(int fd)
{
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return std::nullopt;
    return QByteArray(buffer, qsizetype(n));
}

// Whether another volume is mounted at `p` or anywhere below it: renaming such a folder would carry
// the mounted files into the Trash, where emptying would delete them.
bool holdsMountPoint(const QList<Mounts::Mount>& table, const QByteArray& p)
{
    const QByteArray below = p + '/';
    return std::any_of(table.begin(), table.end(),
                       [&](const Mounts::Mount& m) { return m.point == p || m.point.startsWith(below); });
}

bool isOwnFolder(const QByteArray& p)
{
    struct stat st {};
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The folder `name` inside the folder open at `dirFd`, made private first when missing, opened
// without following a link: a handle on the very folder `st` then describes, whatever takes its name
// later. None with errno set when it cannot be made or opened, or is a link.
UniqueFd openTrashPart(int dirFd, const char* name, struct stat& st)
{
    if (::mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
        return UniqueFd();
    UniqueFd fd(::openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) != 0)
        fd.reset();
    return fd;
}

// Whether the folder open at `fd` is the user's alone; false with `st` untouched when it cannot be told.
bool isUsersAloneAt(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && OwnFile::isUsersAlone(st);
}

QByteArray dataHome()
{
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (!xdg.isEmpty() && xdg.startsWith('/'))
        return QFile::encodeName(QDir::cleanPath(QFile::decodeName(xdg)));
    return QFile::encodeName(QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share")));
}

// Cuts `s` to at most `size` bytes, never inside a UTF-8 sequence: a name cut there would not survive
// the trip through the history's text and could not be found again to be put back.
void cutTo(QByteArray& s, qsizetype size)
{
    if (s.size() <= size)
        return;
    qsizetype keep = size;
    while (keep > 0 && (static_cast<unsigned char>(s[keep]) & 0xC0) == 0x80)
        --keep;
    s.truncate(keep);
}

// The name inside the Trash for try number `n` (1 = the item's own name), cut to fit.
QByteArray candidateName(const QByteArray& name, int n)
{
    const qsizetype dot = name.lastIndexOf('.');
    QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray ext = dot > 0 ? name.mid(dot) : QByteArray();
    QByteArray tag;
    if (n > 1000)
        tag = '_' + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    else if (n > 1)
        tag = '_' + QByteArray::number(n);
    if (stem.size() + tag.size() + ext.size() > kMaxName)
        cutTo(stem, std::max<qsizetype>(1, kMaxName - tag.size() - ext.size()));
    // An extension longer than the room left is cut too.
    QByteArray out = stem + tag + ext;
    cutTo(out, kMaxName);
    return out;
}

// Writes `text` to a new file in the folder open at `infoFd` under a hidden temporary name that no
// tool reads as a record (tempPrefix…tempSuffix), handed back in `temp`; 0 or errno.
int writeRecord(int infoFd, const QByteArray& text, QByteArray& temp)
{
    temp = LinuxTrash::kRecordTempPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
           LinuxTrash::kRecordTempSuffix;
    const int fd = ::openat(infoFd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        temp.clear();
        return e;
    }
    const bool written = FileIo::writeAll(fd, text);
    const int e = written ? 0 : (errno ? errno : EIO);
    ::close(fd);
    if (!written) {
        ::unlinkat(infoFd, temp.constData(), 0);
        temp.clear();
    }
    return e;
}

} // namespace

const LinuxTrash& LinuxTrash::instance()
{
    static const LinuxTrash trash;
    return trash;
}

QList<Mounts::Mount> LinuxTrash::mounts() const
{
    return Mounts::read();
}

QString LinuxTrash::homeTrash()
{
    return QFile::decodeName(dataHome() + "/Trash");
}

QByteArray LinuxTrash::resolvedHomeTrash()
{
    const QByteArray trash = dataHome() + "/Trash";
    return realPath(trash).value_or(trash);
}

std::optional<LinuxTrash::Place> LinuxTrash::placeFor(const QList<Mounts::Mount>& table, const QByteArray& realParent,
                                                      TrashMove::Kind& kind, int& error, QString& message) const
{
    const QByteArray itemMount = Mounts::pointOf(table, realParent);
    kind = TrashMove::Kind::noTrashFolder;

    // Every folder is judged through the handle it was opened as, and the next one opened from that
    // handle: whoever may write a folder above the Trash can swap a Trash of their own in at any
    // moment, but not into a handle already open, nor inside a Trash that is the user's alone.
    // Another user who owns the Trash, or may write in it, could read, take or swap what goes there,
    // wherever the link to it was made; the item stays where it is, and nothing is made in their folder.
    const auto notUsers = [&] {
        kind = TrashMove::Kind::notUsersTrash;
        error = EPERM;
        message = QStringLiteral("The Trash folder belongs to another user, or other users can write in it");
        return std::nullopt;
    };
    const QByteArray home = dataHome();
    QDir().mkpath(QFile::decodeName(home));
    int walkError = 0;
    LinkFree::Trail trail;
    // The Trash, or a folder above it, may be the user's own link to a folder of theirs; a link anyone
    // else made is not taken.
    const UniqueFd homeFd = LinkFree::openFolder(home, walkError, LinkFree::Links::ownFollowed);
    const bool made = homeFd.get() >= 0 && (::mkdirat(homeFd.get(), "Trash", 0700) == 0 || errno == EEXIST);
    const UniqueFd trashFd =
        made ? LinkFree::openFolder(home + "/Trash", walkError, LinkFree::Links::ownFollowed, &trail) : UniqueFd();
    if (trashFd.get() < 0 && walkError == ELOOP)
        return notUsers();
    if (trashFd.get() >= 0 && Mounts::pointOf(table, trail.real) == itemMount) {
        if (!isUsersAloneAt(trashFd.get()))
            return notUsers();
        struct stat filesSt {};
        struct stat infoSt {};
        Place place{trail.real, {}, openTrashPart(trashFd.get(), "files", filesSt), UniqueFd()};
        if (place.files.get() >= 0)
            place.info = openTrashPart(trashFd.get(), "info", infoSt);
        if (place.files.get() < 0 || place.info.get() < 0) {
            error = errno;
            return error == ELOOP || error == ENOTDIR ? notUsers() : std::nullopt;
        }
        if (!S_ISDIR(filesSt.st_mode) || !OwnFile::isUsersAlone(filesSt) || !S_ISDIR(infoSt.st_mode) ||
            !OwnFile::isUsersAlone(infoSt))
            return notUsers();
        return place;
    }

    const QByteArray uid = QByteArray::number(::getuid());
    const UniqueFd top = LinkFree::openFolder(itemMount, walkError, LinkFree::Links::ownFollowed);
    if (top.get() < 0) {
        error = walkError;
        message = QStringLiteral("No Trash folder can be made on this volume (%1)").arg(words(error));
        return std::nullopt;
    }
    const auto ownFolderAt = [](int fd, const struct stat& st) {
        return fd >= 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    };
    struct stat st {};
    // A shared .Trash is trusted only as a real sticky folder: anyone could have put a link there.
    const UniqueFd shared(::openat(top.get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (shared.get() >= 0 && ::fstat(shared.get(), &st) == 0 && (st.st_mode & S_ISVTX)) {
        const UniqueFd mine = openTrashPart(shared.get(), uid.constData(), st);
        if (ownFolderAt(mine.get(), st)) {
            struct stat filesSt {};
            struct stat infoSt {};
            Place place{join(join(itemMount, ".Trash"), uid), itemMount, openTrashPart(mine.get(), "files", filesSt),
                        openTrashPart(mine.get(), "info", infoSt)};
            if (ownFolderAt(place.files.get(), filesSt) && ownFolderAt(place.info.get(), infoSt))
                return place;
        }
    }
    const QByteArray ownName = ".Trash-" + uid;
    if (::mkdirat(top.get(), ownName.constData(), 0700) != 0 && errno != EEXIST) {
        error = errno;
        message = QStringLiteral("No Trash folder can be made on this volume (%1)").arg(words(error));
        return std::nullopt;
    }
    const UniqueFd own(::openat(top.get(), ownName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const auto notOwn = [&] {
        kind = TrashMove::Kind::notUsersTrash;
        error = EPERM;
        message = QStringLiteral("The Trash folder of this volume belongs to someone else");
        return std::nullopt;
    };
    if (own.get() < 0 || ::fstat(own.get(), &st) != 0 || !ownFolderAt(own.get(), st))
        return notOwn();
    struct stat filesSt {};
    struct stat infoSt {};
    Place place{join(itemMount, ownName), itemMount, openTrashPart(own.get(), "files", filesSt), UniqueFd()};
    if (place.files.get() >= 0)
        place.info = openTrashPart(own.get(), "info", infoSt);
    if (place.files.get() < 0 || place.info.get() < 0) {
        error = errno;
        return error == ELOOP || error == ENOTDIR ? notOwn() : std::nullopt;
    }
    if (!ownFolderAt(place.files.get(), filesSt) || !ownFolderAt(place.info.get(), infoSt))
        return notOwn();
    return place;
}

namespace {

// What put and putReviewed ask of a path before anything is opened.
std::optional<TrashMove> unusable(const QByteArray& p, const QByteArray& name)
{
    if (!p.startsWith('/') || name.isEmpty() || name == "." || name == "..")
        return failure(TrashMove::Kind::other, EINVAL);
    // The record and a later restore name the item by its whole path: one the system cannot name is
    // refused here, not half-moved.
    if (p.size() >= PATH_MAX)
        return failure(TrashMove::Kind::tooLong, ENAMETOOLONG);
    return std::nullopt;
}

} // namespace

TrashMove LinuxTrash::put(const QString& path) const
{
    const QByteArray p = QFile::encodeName(QDir::cleanPath(path));
    const QByteArray name = nameOf(p);
    if (const auto refusal = unusable(p, name))
        return *refusal;
    const QByteArray parent = parentOf(p);
    int walkError = 0;
    const UniqueFd parentFd = LinkFree::openFolder(parent, walkError);
    if (parentFd.get() < 0)
        return failure(walkError);
    struct stat st {};
    if (::fstatat(parentFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno);
    return moveFrom(parentFd.get(), parent, name, st);
}

TrashMove LinuxTrash::putReviewed(const QString& path, const ItemIdentity& reviewed) const
{
    const QByteArray p = QFile::encodeName(QDir::cleanPath(path));
    const QByteArray name = nameOf(p);
    if (const auto refusal = unusable(p, name))
        return *refusal;
    LinkFree::Trail trail;
    int walkError = 0;
    const UniqueFd parentFd = LinkFree::openFolder(parentOf(p), walkError, LinkFree::Links::ownFollowed, &trail);
    if (parentFd.get() < 0)
        return failure(walkError);
    struct stat st {};
    if (::fstatat(parentFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno);
    // Anything else at the end of the way, or the way itself changed, is not what the user chose.
    if (!reviewed.item || LinkFree::Step::at(parentFd.get(), name.constData()) != reviewed.item ||
        trail.steps != reviewed.way || QFile::encodeName(reviewed.where) != join(trail.real, name))
        return failure(TrashMove::Kind::changed, EAGAIN,
                       QStringLiteral("The path leads to another item than the one reviewed"));
    return moveFrom(parentFd.get(), trail.real, name, st);
}

TrashMove LinuxTrash::moveFrom(int parentFd, const QByteArray& parent, const QByteArray& name,
                               const struct stat& st) const
{
    const QByteArray p = join(parent, name);
    if (p.size() >= PATH_MAX)
        return failure(TrashMove::Kind::tooLong, ENAMETOOLONG);
    const QList<Mounts::Mount> table = mounts();
    if (S_ISDIR(st.st_mode) && holdsMountPoint(table, p))
        return failure(TrashMove::Kind::holdsMount, EBUSY,
                       QStringLiteral("Another volume is mounted at or inside this folder"));

    TrashMove::Kind kind = TrashMove::Kind::noTrashFolder;
    int error = 0;
    QString message;
    const auto place = placeFor(table, parent, kind, error, message);
    if (!place)
        return failure(kind, error ? error : EIO, message);
    if (p == place->dir || p.startsWith(QByteArray(place->dir + '/')) || place->dir.startsWith(QByteArray(p + '/')))
        return failure(TrashMove::Kind::inTrash, EINVAL, QStringLiteral("The item is the Trash or lies in it"));
    const QByteArray recorded =
        place->topdir.isEmpty() ? p : p.mid(place->topdir == "/" ? 1 : place->topdir.size() + 1);
    const QByteArray info = TrashInfoFile::text(recorded, QDateTime::currentDateTime());

    const UniqueFd& filesFd = place->files;
    const UniqueFd& infoFd = place->info;

    // The record is written whole under a name of its own first and only then given its real name,
    // without replacing anything: a process killed while writing it leaves no empty or cut-short
    // record behind, only that temporary file, which start-up reconciliation removes.
    QByteArray temp;
    const auto dropTemp = [&] {
        if (!temp.isEmpty())
            ::unlinkat(infoFd.get(), temp.constData(), 0);
        temp.clear();
    };
    for (int n = 1; n <= 1100; ++n) {
        const QByteArray candidate = candidateName(name, n);
        const QByteArray infoName = candidate + ".trashinfo";
        if (temp.isEmpty()) {
            if (const int e = writeRecord(infoFd.get(), info, temp))
                return failure(TrashMove::Kind::noTrashFolder, e);
        }
        if (const int named = NoReplace::rename(infoFd.get(), temp.constData(), infoFd.get(), infoName.constData())) {
            if (named == EEXIST)
                continue; // another record has that name: never replaced
            dropTemp();
            return failure(TrashMove::Kind::noTrashFolder, named);
        }
        temp.clear();
        recordWritten();
        // The last look: the folder handle must still be the folder at the judged path.
        if (const auto now = pathOfFd(parentFd); now && *now != parent) {
            ::unlinkat(infoFd.get(), infoName.constData(), 0);
            return failure(TrashMove::Kind::changed, EAGAIN,
                           QStringLiteral("The folder moved while the item was being moved"));
        }
        const int moved = NoReplace::rename(parentFd, name.constData(), filesFd.get(), candidate.constData());
        if (moved == 0)
            return TrashMove::movedTo(QFile::decodeName(place->dir + "/files/" + candidate), quint64(st.st_ino));
        ::unlinkat(infoFd.get(), infoName.constData(), 0);
        if (moved == EBUSY)
            return failure(TrashMove::Kind::holdsMount, moved);
        if (moved != EEXIST)
            return failure(moved);
    }
    dropTemp();
    return failure(TrashMove::Kind::other, EEXIST);
}

TrashMove LinuxTrash::putBack(const QString& trashedPath, const QString& destination) const
{
    const QByteArray from = QFile::encodeName(QDir::cleanPath(trashedPath));
    const QByteArray to = QFile::encodeName(QDir::cleanPath(destination));
    // Items also come back from places that are no Trash (collected screenshots): a folder there that
    // merely happens to be called "files" must not cost the user a file in a neighbouring "info".
    const QByteArray filesDir = parentOf(from);
    const QByteArray trashDir = parentOf(filesDir);
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray homeTrashDir = dataHome() + "/Trash";
    const bool inTrash =
        nameOf(filesDir) == "files" &&
        (trashDir == homeTrashDir || trashDir == realPath(homeTrashDir).value_or(QByteArray()) ||
         nameOf(trashDir) == ".Trash-" + uid || (nameOf(trashDir) == uid && nameOf(parentOf(trashDir)) == ".Trash"));
    // The way back is opened without following a link someone else made: such a folder is refused,
    // never followed, and the item stays where it is. The user's own links are the way it came.
    int walkError = 0;
    const UniqueFd toFolder = LinkFree::openFolder(parentOf(to), walkError, LinkFree::Links::ownFollowed);
    if (toFolder.get() < 0)
        return walkError == ELOOP
                   ? failure(TrashMove::Kind::changed, ELOOP, QStringLiteral("A folder on the way back is a link now"))
                   : failure(walkError);
    // A Trash is always on its item's volume; a collected file may have been gathered across volumes
    // and goes back the same way it came (copied, flushed, then the source removed).
    const QByteArray toName = nameOf(to);
    if (toName.isEmpty() || toName == "..")
        return failure(TrashMove::Kind::other, EINVAL);
    if (!inTrash) {
        if (const int e = NoReplace::moveInto(QFile::decodeName(from), toFolder.get(), toName))
            return failure(e);
        return TrashMove::movedTo(QDir::cleanPath(destination));
    }
    // Out of the Trash through handles on its folders, judged as they were opened: a Trash another
    // user swapped in meanwhile gives back none of theirs and loses no record of theirs.
    const UniqueFd trash = LinkFree::openFolder(trashDir, walkError, LinkFree::Links::ownFollowed);
    struct stat st {};
    if (trash.get() < 0 || ::fstat(trash.get(), &st) != 0 || st.st_uid != ::getuid())
        return failure(TrashMove::Kind::notUsersTrash, EPERM,
                       QStringLiteral("The Trash folder belongs to another user, or other users can write in it"));
    const UniqueFd files(::openat(trash.get(), "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (files.get() < 0)
        return failure(errno);
    const QByteArray name = nameOf(from);
    if (const int e = NoReplace::rename(files.get(), name.constData(), toFolder.get(), toName.constData()))
        return failure(e);
    const UniqueFd info(::openat(trash.get(), "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (info.get() >= 0)
        ::unlinkat(info.get(), QByteArray(name + ".trashinfo").constData(), 0);
    return TrashMove::movedTo(QDir::cleanPath(destination));
}

QStringList LinuxTrash::folders() const
{
    QStringList out;
    // A Trash folder under this user's number that someone else made is not this user's Trash.
    auto add = [&out](const QByteArray& p) {
        const QString s = QFile::decodeName(p);
        if (isOwnFolder(p) && !out.contains(s))
            out << s;
    };
    const auto home = realPath(dataHome() + "/Trash");
    if (home)
        add(*home);
    const QByteArray uid = QByteArray::number(::getuid());
    for (const Mounts::Mount& m : mounts()) {
        if (Mounts::isPseudo(m.fsType))
            continue;
        const QByteArray shared = join(m.point, ".Trash");
        struct stat st {};
        if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
            add(shared + '/' + uid);
        add(join(m.point, ".Trash-" + uid));
    }
    return out;
}

std::optional<QString> LinuxTrash::originalPath(const QString& trashedPath)
{
    const QByteArray item = QFile::encodeName(QDir::cleanPath(trashedPath));
    const QByteArray filesDir = parentOf(item);
    if (nameOf(filesDir) != "files")
        return std::nullopt;
    const QByteArray trashDir = parentOf(filesDir);
    QFile f(QFile::decodeName(trashDir + "/info/" + nameOf(item) + ".trashinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto record = TrashInfoFile::parse(f.read(64 * 1024));
    if (!record)
        return std::nullopt;
    if (record->path.startsWith('/'))
        return QFile::decodeName(record->path);
    // Relative paths start at the folder that holds the Trash: the volume's top, or $XDG_DATA_HOME.
    QByteArray top = parentOf(trashDir);
    if (nameOf(top) == ".Trash" && !nameOf(trashDir).startsWith(".Trash-"))
        top = parentOf(top);
    return QFile::decodeName(join(top, record->path));
}

} // namespace tidora
