#include "platform/AppSources.h"

#include <QDir>

namespace tidora {

namespace {

QString envPath(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::cleanPath(value.startsWith(QLatin1Char('/')) ? value : fallback);
}

QStringList envList(const char* name, const QStringList& fallback)
{
    QStringList out;
    for (const QString& dir : qEnvironmentVariable(name).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            out << QDir::cleanPath(dir);
    return out.isEmpty() ? fallback : out;
}

void addOnce(QStringList& list, const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (!list.contains(clean))
        list << clean;
}

} // namespace

AppSources AppSources::current()
{
    AppSources s;
    const QString root = QDir::cleanPath(qEnvironmentVariable("TIDORA_SYSTEM_ROOT"));
    const QString sys = root == QLatin1String(".") || root == QLatin1String("/") ? QString() : root;
    s.home = QDir::cleanPath(qEnvironmentVariable("HOME"));
    s.dataHome = envPath("XDG_DATA_HOME", s.home + QStringLiteral("/.local/share"));
    s.configHome = envPath("XDG_CONFIG_HOME", s.home + QStringLiteral("/.config"));
    s.cacheHome = envPath("XDG_CACHE_HOME", s.home + QStringLiteral("/.cache"));
    s.stateHome = envPath("XDG_STATE_HOME", s.home + QStringLiteral("/.local/state"));
    s.dataDirs =
        envList("XDG_DATA_DIRS", {sys + QStringLiteral("/usr/local/share"), sys + QStringLiteral("/usr/share")});
    s.configDirs = envList("XDG_CONFIG_DIRS", {sys + QStringLiteral("/etc/xdg")});
    s.flatpakUser = s.dataHome + QStringLiteral("/flatpak");
    s.flatpakSystem = envPath("FLATPAK_SYSTEM_DIR", sys + QStringLiteral("/var/lib/flatpak"));
    s.snapRoot = sys + QStringLiteral("/snap");
    s.snapd = sys + QStringLiteral("/var/lib/snapd");
    s.appImageFolders = {s.home + QStringLiteral("/Applications"), s.home + QStringLiteral("/.local/bin")};
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            addOnce(s.searchPath, dir);
    // A desktop session's PATH may hold folders that Tidora's own start did not get.
    for (const QString& dir :
         QStringList{s.home + QStringLiteral("/.local/bin"), sys + QStringLiteral("/usr/local/bin"),
                     sys + QStringLiteral("/usr/bin"), sys + QStringLiteral("/bin"), sys + QStringLiteral("/usr/games"),
                     s.snapRoot + QStringLiteral("/bin"), s.flatpakUser + QStringLiteral("/exports/bin"),
                     s.flatpakSystem + QStringLiteral("/exports/bin")})
        addOnce(s.searchPath, dir);
    return s;
}

QStringList AppSources::applicationFolders() const
{
    QStringList out;
    addOnce(out, userApplications());
    addOnce(out, flatpakUser + QStringLiteral("/exports/share/applications"));
    for (const QString& dir : dataDirs)
        addOnce(out, dir + QStringLiteral("/applications"));
    addOnce(out, flatpakSystem + QStringLiteral("/exports/share/applications"));
    addOnce(out, snapd + QStringLiteral("/desktop/applications"));
    return out;
}

QStringList AppSources::autostartFolders() const
{
    QStringList out;
    addOnce(out, userAutostart());
    for (const QString& dir : configDirs)
        addOnce(out, dir + QStringLiteral("/autostart"));
    return out;
}

} // namespace tidora
