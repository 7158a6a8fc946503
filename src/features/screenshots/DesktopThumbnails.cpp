// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/DesktopThumbnails.h"

#include "features/screenshots/PngTile.h"
#include "platform/SafeRead.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string_view>

namespace tidora::DesktopThumbnails {

namespace {

struct SizeFolder {
    const char* name;
    int side; // the longer side of its pictures
};

constexpr SizeFolder kFolders[] = {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}};

// Far above what a 1024-pixel picture takes; a larger file is not the cache's.
constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;

// The bytes a path keeps as they are in GLib's file URIs; every other byte is escaped.
bool keptInUri(uchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!$&'()*+,-./:=@_~").find(char(c)) != std::string_view::npos;
}

} // namespace

QString cacheFolder()
{
    const QString given = qEnvironmentVariable("XDG_CACHE_HOME");
    // The XDG rules ignore a relative value.
    const QString base = QDir::isAbsolutePath(given) ? given : QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base + QStringLiteral("/thumbnails"));
}

QByteArray uriOf(const QString& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QByteArray uri("file://");
    uri.reserve(uri.size() + bytes.size() * 3);
    for (const char byte : bytes) {
        const auto c = uchar(byte);
        if (keptInUri(c)) {
            uri.append(byte);
        } else {
            uri.append('%').append(kHex[c >> 4]).append(kHex[c & 0xf]);
        }
    }
    return uri;
}

QString fileNameOf(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

QImage find(const QString& cacheFolder, const QString& path, qint64 modified, QSize atLeast)
{
    if (atLeast.isEmpty())
        return {};
    const QByteArray uri = uriOf(path);
    const QString name = fileNameOf(uri);
    for (const SizeFolder& folder : kFolders) {
        // A folder whose pictures cannot cover the tile is not worth a look.
        if (folder.side < std::max(atLeast.width(), atLeast.height()))
            continue;
        const auto content = SafeRead::file(
            cacheFolder + QLatin1Char('/') + QLatin1String(folder.name) + QLatin1Char('/') + name, kMaxFileBytes);
        if (!content)
            continue;
        PngTile::Texts texts;
        const qint64 room = 4LL * folder.side * folder.side;
        const QImage picture = PngTile::decode(*content, atLeast, room, &texts);
        if (picture.isNull() || picture.width() < atLeast.width() || picture.height() < atLeast.height())
            continue;
        // Made for this file as it is now: a changed or replaced file leaves its old picture behind.
        bool stamped = false;
        const qint64 stamp = texts.value(QByteArrayLiteral("Thumb::MTime")).trimmed().toLongLong(&stamped);
        if (!stamped || stamp != modified || texts.value(QByteArrayLiteral("Thumb::URI")) != uri)
            continue;
        return picture;
    }
    return {};
}

} // namespace tidora::DesktopThumbnails
