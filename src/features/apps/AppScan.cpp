// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppScan.h"

#include "features/apps/LinuxAppScan.h"

#include "core/AppPaths.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "platform/BundleInfo.h"
#include "platform/LinuxMetadata.h"
#include "platform/Plist.h"

#include <QDir>
#include <QFileInfo>

namespace tidora::AppScan {

namespace {
const QString kAppSuffix = QStringLiteral(".app");

bool isAppName(const QString& name)
{
    return name.endsWith(kAppSuffix) && name.size() > kAppSuffix.size();
}
} // namespace

QStringList visibleEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QStringList defaultRoots()
{
    return {QStringLiteral("/Applications"), QDir::cleanPath(AppPaths::home() + QStringLiteral("/Applications"))};
}

QStringList candidates(const QStringList& roots)
{
    QStringList found;
    for (const QString& root : roots) {
        for (const QString& name : visibleEntries(root)) {
            const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
            if (isAppName(name)) {
                found << path;
                continue;
            }
            if (!QFileInfo(path).isDir())
                continue;
            for (const QString& child : visibleEntries(path))
                if (isAppName(child))
                    found << path + QLatin1Char('/') + child;
        }
    }
    return found;
}

std::optional<InstalledApp> record(const QString& bundlePath, const Metadata& metadata, const QString& ownBundleId)
{
    if (!QFileInfo(bundlePath).isDir())
        return std::nullopt;
    const auto info = BundleInfo::read(bundlePath);
    if (!info)
        return std::nullopt;
    const auto id = Plist::text(*info, QStringLiteral("CFBundleIdentifier"));
    if (!id || id->isEmpty() || *id == ownBundleId || *id == QLatin1String("com.apple.Safari"))
        return std::nullopt;
    InstalledApp app;
    app.url = bundlePath;
    app.name = QFileInfo(bundlePath).fileName().remove(kAppSuffix);
    app.bundleID = *id;
    app.version = Plist::text(*info, QStringLiteral("CFBundleShortVersionString")).value_or(QString());
    app.fromAppStore = QFileInfo::exists(bundlePath + QStringLiteral("/Contents/_MASReceipt"));
    app.installed = metadata.dateAdded(bundlePath);
    // The bundle folder's own access time moves whenever anything lists it (a backup, an indexer,
    // a size walk); the executable's moves when the application starts.
    if (const auto exe = BundleInfo::executable(bundlePath, *info))
        app.lastUsed = metadata.lastUsed(*exe);
    return app;
}

QList<InstalledApp> enumerate(const QStringList& roots, const Metadata& metadata, const QString& ownBundleId)
{
    QList<InstalledApp> apps;
    for (const QString& candidate : candidates(roots))
        if (auto app = record(candidate, metadata, ownBundleId))
            apps << std::move(*app);
    return apps;
}

QList<InstalledApp> enumerate()
{
    QList<InstalledApp> apps = enumerate(defaultRoots(), LinuxMetadata::instance(), SafetyGuard::ownBundleId());
    LinuxAppScan::Options options;
    options.language = LocState::locale().name();
    apps << LinuxAppScan::enumerate(options, LinuxMetadata::instance());
    return apps;
}

} // namespace tidora::AppScan
