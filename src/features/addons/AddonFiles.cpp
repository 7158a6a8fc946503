// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonFiles.h"

#include "core/FS.h"
#include "features/trash/TrashScan.h"
#include "platform/LinuxDirReader.h"

#include <QFile>
#include <cstdlib>
#include <sys/stat.h>

namespace tidora::AddonFiles {

const DirReader& readerOr(const DirReader* reader)
{
    return reader ? *reader : LinuxDirReader::instance();
}

QString resolved(const QString& path)
{
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return {};
    const QString out = QFile::decodeName(real);
    std::free(real);
    return out;
}

std::optional<QStringList> names(const QString& folder, const DirReader& reader)
{
    if (!exists(folder))
        return QStringList();
    // The folder's own links are followed, as a listing of it would; nothing below it is.
    const QString real = resolved(folder);
    if (real.isEmpty())
        return std::nullopt;
    const auto listed = TrashScan::list(QFile::encodeName(real), reader);
    if (!listed)
        return std::nullopt;
    return FS::visibleNames(*listed);
}

QStringList list(const QString& folder, const DirReader& reader)
{
    return names(folder, reader).value_or(QStringList());
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isDir(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealDir(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString stem(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString extension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace tidora::AddonFiles
