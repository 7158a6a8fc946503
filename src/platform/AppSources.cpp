// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppSources.h"

#include "platform/SafeRead.h"
#include "platform/ToolRunner.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <optional>

namespace tidora {

namespace {

constexpr qint64 kConfLimit = 64 * 1024;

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

// The value of `key` in each line of a key file (unit files, installations.d), groups ignored.
QStringList sourcesKeyValues(const QByteArray& text, QLatin1String key)
{
    QStringList values;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(line).left(eq).trimmed() == key)
            values << line.mid(eq + 1).trimmed();
    }
    return values;
}

// The login shell's PATH, asked once per process: a desktop session gets its PATH from it.
std::optional<QStringList> loginShellPath()
{
    static std::mutex mutex;
    static bool asked = false;
    static std::optional<QStringList> answer;
    const std::lock_guard lock(mutex);
    if (asked)
        return answer;
    asked = true;
    QString shell = qEnvironmentVariable("SHELL");
    if (!shell.startsWith(QLatin1Char('/')) || !QFileInfo(shell).isExecutable())
        shell = QStringLiteral("/bin/sh");
    // The environment listing, not `echo $PATH`: fish prints its PATH list with spaces.
    const auto out = ToolRunner::output(shell, {QStringLiteral("-l"), QStringLiteral("-c"), QStringLiteral("env")},
                                        std::chrono::seconds(10));
    if (out) {
        const QStringList path = AppSources::pathOfEnvironment(*out);
        if (!path.isEmpty())
            answer = path;
    }
    return answer;
}

} // namespace

QStringList AppSources::pathOfEnvironment(const QByteArray& envOutput)
{
    QStringList out;
    for (const QByteArray& line : envOutput.split('\n')) {
        if (!line.startsWith("PATH="))
            continue;
        for (const QString& dir : QString::fromUtf8(line.mid(5)).split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (dir.startsWith(QLatin1Char('/')))
                addOnce(out, dir);
    }
    return out;
}

QStringList AppSources::installationPaths(const QByteArray& conf)
{
    QStringList paths;
    for (const QString& path : sourcesKeyValues(conf, QLatin1String("Path")))
        if (path.startsWith(QLatin1Char('/')))
            paths << QDir::cleanPath(path);
    return paths;
}

QString AppSources::snapMountOf(const QByteArray& unit)
{
    for (const QString& where : sourcesKeyValues(unit, QLatin1String("Where"))) {
        const QString clean = QDir::cleanPath(where);
        // <mount>/<name>/<revision>
        const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (clean.startsWith(QLatin1Char('/')) && parts.size() >= 3)
            return QLatin1Char('/') + parts.mid(0, parts.size() - 2).join(QLatin1Char('/'));
    }
    return {};
}

AppSources AppSources::userPlaces()
{
    AppSources s;
    s.home = QDir::cleanPath(qEnvironmentVariable("HOME"));
    s.dataHome = envPath("XDG_DATA_HOME", s.home + QStringLiteral("/.local/share"));
    s.configHome = envPath("XDG_CONFIG_HOME", s.home + QStringLiteral("/.config"));
    s.cacheHome = envPath("XDG_CACHE_HOME", s.home + QStringLiteral("/.cache"));
    s.stateHome = envPath("XDG_STATE_HOME", s.home + QStringLiteral("/.local/state"));
    return s;
}

AppSources AppSources::current()
{
    AppSources s = userPlaces();
    const QString root = QDir::cleanPath(qEnvironmentVariable("TIDORA_SYSTEM_ROOT"));
    const QString sys = root == QLatin1String(".") || root == QLatin1String("/") ? QString() : root;
    s.systemRoot = sys;
    s.dataDirs =
        envList("XDG_DATA_DIRS", {sys + QStringLiteral("/usr/local/share"), sys + QStringLiteral("/usr/share")});
    s.configDirs = envList("XDG_CONFIG_DIRS", {sys + QStringLiteral("/etc/xdg")});

    s.flatpakUser = s.dataHome + QStringLiteral("/flatpak");
    s.flatpakSystem = envPath("FLATPAK_SYSTEM_DIR", sys + QStringLiteral("/var/lib/flatpak"));
    s.flatpakInstallations = {s.flatpakUser, s.flatpakSystem};
    const QString declared = sys + QStringLiteral("/etc/flatpak/installations.d");
    for (const QString& name : QDir(declared).entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
        if (const auto conf = SafeRead::file(declared + QLatin1Char('/') + name, kConfLimit))
            for (const QString& path : installationPaths(*conf)) {
                addOnce(s.flatpakInstallations, sys + path);
                addOnce(s.declared, sys + path);
            }

    s.snapd = sys + QStringLiteral("/var/lib/snapd");
    const QString units = sys + QStringLiteral("/etc/systemd/system");
    for (const QString& name : QDir(units).entryList({QStringLiteral("snap-*.mount")}, QDir::Files, QDir::Name))
        if (const auto unit = SafeRead::file(units + QLatin1Char('/') + name, kConfLimit))
            if (const QString mount = snapMountOf(*unit); !mount.isEmpty()) {
                addOnce(s.snapMounts, sys + mount);
                addOnce(s.declared, sys + mount);
            }
    if (s.snapMounts.isEmpty())
        s.snapMounts = {sys + QStringLiteral("/snap"), s.snapd + QStringLiteral("/snap")};
    s.snapRoot = s.snapMounts.first();

    s.appImageFolders = {s.home + QStringLiteral("/Applications"), s.home + QStringLiteral("/AppImages"),
                         s.home + QStringLiteral("/.local/bin")};
    QStringList path;
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            addOnce(path, dir);
    // A desktop session's PATH may hold folders that Tidora's own start did not get; a launcher of
    // an administration tool names a program in an sbin folder.
    QStringList usual{s.home + QStringLiteral("/.local/bin"), s.home + QStringLiteral("/bin")};
    for (const char* dir : {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/games",
                            "/usr/local/games"})
        usual << sys + QLatin1String(dir);
    for (const QString& mount : std::as_const(s.snapMounts))
        usual << mount + QStringLiteral("/bin");
    for (const QString& installation : std::as_const(s.flatpakInstallations))
        usual << installation + QStringLiteral("/exports/bin");
    // A stand-in system answers before the machine's own folders.
    for (const QString& dir : sys.isEmpty() ? path + usual : usual + path)
        addOnce(s.searchPath, dir);
    // A stand-in system is whole as it is: nothing outside it is asked.
    s.searchComplete = !sys.isEmpty();
    return s;
}

void AppSources::askLoginShell()
{
    if (searchComplete || !systemRoot.isEmpty())
        return;
    const auto path = loginShellPath();
    if (!path)
        return;
    for (const QString& dir : *path)
        addOnce(searchPath, dir);
    searchComplete = true;
}

QStringList AppSources::applicationFolders() const
{
    QStringList out;
    addOnce(out, userApplications());
    addOnce(out, exportsOf(flatpakUser));
    for (const QString& dir : dataDirs)
        addOnce(out, dir + QStringLiteral("/applications"));
    for (const QString& installation : flatpakInstallations)
        addOnce(out, exportsOf(installation));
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
