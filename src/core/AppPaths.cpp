// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"

#include "platform/OwnFile.h"

#include <QDir>
#include <QStandardPaths>

namespace tidora::AppPaths {

namespace {
QString& ownFiles()
{
    static QString folder;
    return folder;
}

QString xdg(const char* var, const QString& fallbackUnderHome)
{
    const QString v = qEnvironmentVariable(var);
    // The XDG base-directory rules ignore relative values.
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return QDir::cleanPath(v);
    return QDir::cleanPath(home() + QLatin1Char('/') + fallbackUnderHome);
}
} // namespace

QString home()
{
    const QString h = qEnvironmentVariable("HOME");
    return QDir::cleanPath(h.isEmpty() ? QDir::homePath() : h);
}

QString dataDir()
{
    const QString base = ownFiles().isEmpty() ? xdg("XDG_DATA_HOME", QStringLiteral(".local/share"))
                                              : ownFiles() + QStringLiteral("/data");
    const QString dir = base + QStringLiteral("/Tidora");
    QDir().mkpath(dir);
    return dir;
}

QString cacheDir()
{
    const QString base =
        ownFiles().isEmpty() ? xdg("XDG_CACHE_HOME", QStringLiteral(".cache")) : ownFiles() + QStringLiteral("/cache");
    return base + QStringLiteral("/Tidora");
}

std::unique_ptr<QSettings> defaults()
{
    const QString base = ownFiles().isEmpty() ? xdg("XDG_CONFIG_HOME", QStringLiteral(".config"))
                                              : ownFiles() + QStringLiteral("/config");
    const QString file = base + QStringLiteral("/Tidora/Tidora.conf");
    // QSettings reads its file and its lock by name and writes through a link in their place: only a
    // regular file of a settings file's size, or nothing, is left for it to open.
    OwnFile::clearWay(file, kMaxDefaultsBytes);
    OwnFile::clearWay(file + QStringLiteral(".lock"), kMaxLockBytes);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

void keepOwnFilesIn(const QString& folder)
{
    ownFiles() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace tidora::AppPaths
