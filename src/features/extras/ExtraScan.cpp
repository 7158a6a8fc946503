// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/ExtraScan.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "features/extras/FileDigest.h"
#include "platform/LinuxPlaces.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace tidora::ExtraScan {

namespace {

bool exists(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Logical size of the item itself (a link is not followed).
std::optional<qint64> fileSize(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_size);
}

} // namespace

std::optional<QString> digest(const QString& path, std::optional<qint64> limit)
{
    const auto md = FileDigest::of(QFile::encodeName(path).constData(), limit);
    if (!md)
        return std::nullopt;
    return QString::fromLatin1(
        QByteArray::fromRawData(reinterpret_cast<const char*>(md->data()), qsizetype(md->size())).toHex());
}

bool stillIdentical(const QString& target, const QString& kept)
{
    if (!exists(kept) || !exists(target))
        return false;
    if (FS::isSymlink(kept))
        return false;
    const auto keptSize = fileSize(kept);
    if (!keptSize)
        return false;
    const auto targetSize = fileSize(target);
    if (!targetSize || *targetSize != *keptSize)
        return false;
    // Two names of one file are not two copies: moving one would move the only content.
    if (FS::fileNumber(kept) == FS::fileNumber(target))
        return false;
    const auto keptDigest = FileDigest::of(QFile::encodeName(kept).constData());
    if (!keptDigest)
        return false;
    const auto targetDigest = FileDigest::of(QFile::encodeName(target).constData());
    return targetDigest && *targetDigest == *keptDigest;
}

UserFolders UserFolders::current()
{
    const LinuxPlaces places = LinuxPlaces::read(AppPaths::home());
    return {places.userDir(LinuxPlaces::UserDir::documents), places.userDir(LinuxPlaces::UserDir::desktop),
            places.userDir(LinuxPlaces::UserDir::downloads)};
}

QStringList defaultRoots()
{
    const UserFolders f = UserFolders::current();
    return {f.documents, f.desktop, f.downloads};
}

bool isLoose(const QString& path, const UserFolders& folders)
{
    const QString parent = QDir::cleanPath(path.section(QLatin1Char('/'), 0, -2));
    return parent == folders.downloads || parent == folders.desktop;
}

int keepRank(const QString& path, const UserFolders& folders)
{
    if (path.startsWith(folders.documents + QLatin1Char('/')))
        return 0;
    if (path.startsWith(folders.desktop + QLatin1Char('/')))
        return 1;
    if (path.startsWith(folders.downloads + QLatin1Char('/')))
        return 2;
    return 3;
}

} // namespace tidora::ExtraScan
