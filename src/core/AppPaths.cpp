#include "core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace tidora::AppPaths {

namespace {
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
    const QString dir = xdg("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Tidora");
    QDir().mkpath(dir);
    return dir;
}

std::unique_ptr<QSettings> defaults()
{
    const QString file = xdg("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Tidora/Tidora.conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace tidora::AppPaths
