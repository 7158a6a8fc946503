// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/TrashScan.h"

#include "core/FS.h"
#include "features/trash/TrashSizeCache.h"
#include "platform/DirReader.h"
#include "platform/FileIo.h"
#include "platform/LinuxTrash.h"
#include "platform/TrashInfoFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidora::TrashScan {

namespace {

// Adds the items of `trashDir/files` into `field`; false when that folder exists but cannot be read.
bool add(const QByteArray& trashDir, qint64 TrashInfo::*field, TrashInfo& info, QSet<QByteArray>& seen,
         TrashSizeCache& cache, const DirReader& reader)
{
    const QByteArray files = trashDir + "/files";
    const auto names = list(files, reader);
    if (!names)
        return false;
    for (const QByteArray& name : *names) {
        // By bytes: a name that is not UTF-8 would not survive a trip through QString.
        const QByteArray path = files + '/' + name;
        seen.insert(path);
        const qint64 bytes = cache.size(path, reader);
        info.*field += bytes;
        info.total += bytes;
        ++info.count;
        const auto when = trashedAt(trashDir, name);
        if (when && (!info.oldest || *when < *info.oldest))
            info.oldest = when;
    }
    return true;
}

} // namespace

std::optional<QList<QByteArray>> list(const QByteArray& path, const DirReader& reader, bool* missing)
{
    if (missing)
        *missing = false;
    const int fd = reader.openDir(AT_FDCWD, path.constData(), std::string_view(path.constData(), size_t(path.size())));
    if (fd < 0) {
        if (errno == ENOENT) {
            if (missing)
                *missing = true;
            return QList<QByteArray>();
        }
        return std::nullopt;
    }
    QList<QByteArray> names;
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const long n = reader.readEntries(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        for (long off = 0; off < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + off);
            off += d->d_reclen;
            const QByteArray name(d->d_name);
            if (name != "." && name != "..")
                names << name;
        }
    }
    ::close(fd);
    return names;
}

std::optional<QDateTime> trashedAt(const QByteArray& trashDir, const QByteArray& name)
{
    if (const auto record = TrashInfoFile::parse(
            FileIo::readRegular(trashDir + "/info/" + name + ".trashinfo", 64 * 1024, false).value_or(QByteArray()));
        record && record->deleted.isValid())
        return record->deleted;
    return FS::nativeModified(trashDir + "/files/" + name);
}

TrashInfo scan(TrashSizeCache& cache, const Trash& trash, const DirReader& reader)
{
    TrashInfo info;
    QSet<QByteArray> seen;

    // The home Trash is made on first use: until then it is there and empty, not unreadable.
    const QByteArray home = LinuxTrash::resolvedHomeTrash();
    info.readable = add(home, &TrashInfo::local, info, seen, cache, reader);

    if (info.readable) {
        for (const QString& folder : trash.folders()) {
            const QByteArray dir = QFile::encodeName(folder);
            if (dir != home)
                add(dir, &TrashInfo::external, info, seen, cache, reader);
        }
    }
    cache.keep(seen);
    return info;
}

} // namespace tidora::TrashScan
