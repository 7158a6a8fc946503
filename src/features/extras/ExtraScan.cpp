#include "features/extras/ExtraScan.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "features/extras/FileDigest.h"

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

QString underHome(const char* name)
{
    return QDir::cleanPath(AppPaths::home() + QLatin1Char('/') + QLatin1String(name));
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

QStringList defaultRoots()
{
    return {underHome("Documents"), underHome("Desktop"), underHome("Downloads")};
}

bool isLoose(const QString& path)
{
    const QString parent = QDir::cleanPath(path.section(QLatin1Char('/'), 0, -2));
    return parent == underHome("Downloads") || parent == underHome("Desktop");
}

int keepRank(const QString& path)
{
    const QString home = AppPaths::home();
    if (path.startsWith(home + QStringLiteral("/Documents/")))
        return 0;
    if (path.startsWith(home + QStringLiteral("/Desktop/")))
        return 1;
    if (path.startsWith(home + QStringLiteral("/Downloads/")))
        return 2;
    return 3;
}

} // namespace tidora::ExtraScan
