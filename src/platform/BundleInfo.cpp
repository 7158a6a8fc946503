// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BundleInfo.h"

#include "platform/Plist.h"

#include <QFileInfo>

namespace tidora::BundleInfo {

namespace {
bool hasContents(const QString& bundlePath)
{
    return QFileInfo(bundlePath + QStringLiteral("/Contents")).isDir();
}
} // namespace

std::optional<QVariantMap> read(const QString& bundlePath)
{
    for (const char* rel : {"/Contents/Info.plist", "/Info.plist"}) {
        const QString path = bundlePath + QLatin1String(rel);
        if (!QFileInfo::exists(path))
            continue;
        // The first Info.plist present is the bundle's, readable or not.
        return Plist::readDict(path);
    }
    return std::nullopt;
}

std::optional<QString> string(const QString& bundlePath, const char* key)
{
    const auto info = read(bundlePath);
    return info ? Plist::text(*info, QLatin1String(key)) : std::nullopt;
}

std::optional<QString> identifier(const QString& bundlePath)
{
    return string(bundlePath, "CFBundleIdentifier");
}

std::optional<QString> executable(const QString& bundlePath, const QVariantMap& info)
{
    const auto name = Plist::text(info, QStringLiteral("CFBundleExecutable"));
    // The bundle is outside input: only a name inside the bundle's own executable folder.
    if (!name || name->isEmpty() || name->contains(QLatin1Char('/')) || *name == QLatin1String(".") ||
        *name == QLatin1String(".."))
        return std::nullopt;
    if (hasContents(bundlePath))
        return bundlePath + QStringLiteral("/Contents/MacOS/") + *name;
    return bundlePath + QLatin1Char('/') + *name;
}

} // namespace tidora::BundleInfo
