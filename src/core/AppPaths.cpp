// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppPaths.h"

#include "platform/OwnFile.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>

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
    OwnFile::makeFolder(dir);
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
    QString folder = base + QStringLiteral("/Tidora");
    if (!OwnFile::makeFolder(folder)) {
        // Another user's folder that cannot be set aside is never read: the settings last for this
        // session, in the runtime folder; where there is none either, for this object alone (no
        // folder can be made inside /dev/null).
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        folder = runtime.isEmpty() ? QString() : runtime + QStringLiteral("/Tidora");
        if (folder.isEmpty() || !OwnFile::makeFolder(folder))
            folder = QStringLiteral("/dev/null");
    }
    const QString file = folder + QStringLiteral("/Tidora.conf");
    // QSettings reads its file and its lock by name and writes through a link in their place: only a
    // regular file of the user's alone and of a settings file's size, or nothing, is left for it to open.
    OwnFile::clearWay(file, kMaxDefaultsBytes);
    OwnFile::clearWay(file + QStringLiteral(".lock"), kMaxLockBytes);
    // QSettings makes a new file as the umask allows but keeps the mode of one that exists: made here
    // first, the settings are private from their first write.
    const UniqueFd made(
        ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

void keepOwnFilesIn(const QString& folder)
{
    ownFiles() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace tidora::AppPaths
