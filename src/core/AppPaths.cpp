#include "core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace tidora::AppPaths {

namespace {
// Set once at start-up by a tool that shows a home without writing the home's own settings.
QString& chosenDefaultsFile()
{
    static QString file;
    return file;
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
    const QString dir = xdg("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Tidora");
    QDir().mkpath(dir);
    return dir;
}

std::unique_ptr<QSettings> defaults()
{
    const QString& chosen = chosenDefaultsFile();
    const QString file =
        !chosen.isEmpty() ? chosen
                          : xdg("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Tidora/Tidora.conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

void useDefaultsFile(const QString& file)
{
    chosenDefaultsFile() = QDir::isAbsolutePath(file) ? QDir::cleanPath(file) : QString();
}

} // namespace tidora::AppPaths
