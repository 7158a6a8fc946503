// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux sources of the caches scan: each place of the Linux table joins the source that finds
// its Mac twin, graded and named the same way. $XDG_CACHE_HOME and a sandbox's cache hold nothing but
// caches, whoever wrote them: a folder there whose owner is unknown may still be chosen.
#include "features/caches/CacheCollector.h"
#include "platform/LinuxPlaces.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>

namespace tidora::CacheScan {

namespace {

// Tidora's own settings and caches are never offered.
bool isOwn(const QString& name)
{
    return name == QLatin1String("Tidora");
}

// `x.log`, and the copies rotation leaves beside it (`x.log.1`, `x.log.old`, `x.log.2.gz`).
bool isLogName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("\\.log(\\.(\\d+|old|gz|xz|zst|bz2)){0,2}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

bool isPlainFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// For an owner no application or table names: a program whose executable bears the folder's name
// most likely writes there. An interpreter's name says nothing of who runs it.
QList<RunningOwner> guessedFrom(const QString& folderName)
{
    if (folderName.isEmpty() || LaunchCommand::isInterpreter(folderName))
        return {};
    RunningApps::Match match;
    match.exeName = folderName;
    return {RunningOwner(folderName, match)};
}

// Who a folder of the cache or config home belongs to: the application the owners' table names,
// else the installed one its name matches, else (with no application) the program named like it.
// `fixed` is what the table says of it.
LinuxOwners::Fixed cacheFolderOwner(const Collector& c, LinuxOwners::Fixed fixed, const QString& name)
{
    if (fixed.app)
        return fixed;
    LinuxOwners::Fixed matched;
    matched.app = c.index().match(name);
    if (!matched.app)
        matched.processes = guessedFrom(name);
    return matched;
}

RunningOwner flatpakOwner(const QString& id, const InstalledApp* app)
{
    RunningApps::Match match;
    match.flatpakId = id;
    return RunningOwner(app ? app->name : id, match);
}

// The log files lying directly in a folder, and whether there is nothing else in it.
struct FolderLogs {
    QStringList files;
    bool onlyLogs = false;
};

FolderLogs logsIn(const QString& folder)
{
    FolderLogs logs;
    const QStringList names = listNames(folder);
    for (const QString& name : names) {
        const QString path = join(folder, name);
        if (isLogName(name) && isPlainFile(path))
            logs.files << path;
    }
    logs.onlyLogs = !logs.files.isEmpty() && logs.files.size() == names.size();
    return logs;
}

// ~/.cache/<app>, as ~/Library/Caches/<app>; the log files inside one as logs; the files at its top
// (KDE's service and icon caches) each on its own.
void scanCacheHome(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    const QString root = places.cacheHome();
    for (const QString& name : listNames(root)) {
        if (isOwn(name))
            continue;
        const QString entry = join(root, name);
        if (!isFolder(entry)) {
            const LinuxOwners::Fixed fixed = owners.ofFile(name);
            const bool log = isLogName(name);
            c.addFile(entry, log ? CacheKind::log : CacheKind::app, fixed.app ? fixed.app->name : name,
                      fixed.app || log ? Risk::safe : Risk::check, fixed.app, fixed.processes);
            continue;
        }
        const LinuxOwners::Fixed fixed = owners.ofFolder(name);
        const auto [app, processes] = cacheFolderOwner(c, fixed, name);
        const QString label = app ? app->name : name;
        const FolderLogs logs = logsIn(entry);
        if (logs.onlyLogs) {
            c.add(entry, CacheKind::log, label, app, idOf(app), Risk::safe, {}, processes);
            continue;
        }
        for (const QString& file : logs.files)
            c.addFile(file, CacheKind::log, label, Risk::safe, app, processes);
        if (fixed.app) {
            c.add(entry, CacheKind::app, fixed.app->name, fixed.app, fixed.app->bundleID, Risk::safe, {}, processes);
            continue;
        }
        if (c.addVendorFolder(entry, app, CacheKind::app, false))
            continue;
        std::optional<QString> id = idOf(app);
        if (!app && name.contains(QLatin1Char('.')))
            id = name;
        c.add(entry, CacheKind::app, name, app, id, app ? Risk::safe : Risk::check, {}, processes);
    }
    // Where thumbnails were kept before they moved into the cache home.
    const LinuxOwners::Fixed thumbnails = owners.ofFolder(QStringLiteral("thumbnails"));
    c.add(join(places.home(), QStringLiteral(".thumbnails")), CacheKind::app, thumbnails.app->name, thumbnails.app,
          thumbnails.app->bundleID, Risk::safe, {}, thumbnails.processes);
}

// A Flatpak's ~/.var/app/<id>/cache and a snap's ~/snap/<name>/common/.cache, as a sandboxed
// application's container cache; the caches Chromium and Electron applications keep among a
// Flatpak's settings and data, as inside Application Support. The rest of its settings and data
// stays out.
void scanSandboxes(Collector& c, const LinuxPlaces& places)
{
    // A sandbox's folder is its own application's, not that of another kind named alike.
    const auto sandboxed = [&c](const QString& name, std::initializer_list<AppKind> kinds) -> const InstalledApp* {
        const InstalledApp* app = c.index().match(name);
        return app && std::find(kinds.begin(), kinds.end(), app->kind) != kinds.end() ? app : nullptr;
    };
    const QString flatpaks = places.flatpakApps();
    for (const QString& id : listNames(flatpaks)) {
        const InstalledApp* app = sandboxed(id, {AppKind::flatpakUser, AppKind::flatpakSystem});
        const QList<RunningOwner> processes{flatpakOwner(id, app)};
        const QString folder = join(flatpaks, id);
        c.add(join(folder, QStringLiteral("cache")), CacheKind::sandbox, id, app,
              app ? idOf(app) : std::optional<QString>(id), app ? Risk::safe : Risk::check, {}, processes);
        for (const char* inside : {"config", "data"})
            c.addInternalCaches(join(folder, QLatin1String(inside)), id, app, LinuxPlaces::extraInternalCacheNames(),
                                processes);
    }
    const QString snaps = places.snaps();
    for (const QString& name : listNames(snaps)) {
        const InstalledApp* app = sandboxed(name, {AppKind::snap});
        RunningApps::Match match;
        match.snap = name;
        c.add(join(snaps, name) + QStringLiteral("/common/.cache"), CacheKind::sandbox, name, app,
              app ? idOf(app) : std::optional<QString>(name), app ? Risk::safe : Risk::check, {},
              {RunningOwner(app ? app->name : name, match)});
    }
}

// Browsers and Electron applications keep caches beside their settings in ~/.config/<app>, as they
// do in Application Support on a Mac.
void scanConfigHome(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    const QString root = places.configHome();
    for (const QString& name : listNames(root)) {
        const QString entry = join(root, name);
        if (!isFolder(entry) || isOwn(name))
            continue;
        const auto [app, processes] = cacheFolderOwner(c, owners.ofFolder(name), name);
        c.addInternalCaches(entry, name, app, LinuxPlaces::extraInternalCacheNames(), processes);
    }
}

// Steam's web cache, its games' shader caches and its own logs, wherever this Steam keeps its folder
// (~/.steam/steam links to it), each folder once.
void scanSteam(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    QStringList roots;
    for (const QString& candidate :
         {join(places.home(), QStringLiteral(".steam/steam")),
          join(places.home(), QStringLiteral(".steam/debian-installation")),
          join(places.dataHome(), QStringLiteral("Steam")),
          join(places.flatpakApps(), QStringLiteral("com.valvesoftware.Steam/.local/share/Steam"))}) {
        const QString real = QFileInfo(candidate).canonicalFilePath();
        if (!real.isEmpty() && isFolder(real) && !roots.contains(real))
            roots << real;
    }
    if (roots.isEmpty())
        return;
    const LinuxOwners::Fixed steam = owners.steam(c.index());
    const auto add = [&](const QString& path, CacheKind kind) {
        c.add(path, kind, steam.app->name, steam.app, idOf(steam.app), Risk::safe, {}, steam.processes);
    };
    for (const QString& root : std::as_const(roots)) {
        add(join(root, QStringLiteral("appcache/httpcache")), CacheKind::app);
        add(join(root, QStringLiteral("steamapps/shadercache")), CacheKind::app);
        add(join(root, QStringLiteral("logs")), CacheKind::log);
    }
}

// ~/.local/state/<app>/log…, as ~/Library/Logs/<app>, its *.log files, and the desktop session's own
// logs. Logs only help to find problems: safe whoever wrote them.
void scanLogs(Collector& c, const LinuxPlaces& places)
{
    const QString root = places.stateHome();
    for (const QString& name : listNames(root)) {
        const QString folder = join(root, name);
        if (!isFolder(folder) || isOwn(name))
            continue;
        const InstalledApp* app = c.index().match(name);
        // A program with no application of its own writes here as it does in the cache home.
        const QList<RunningOwner> processes = app ? QList<RunningOwner>{} : guessedFrom(name);
        for (const QString& child : listNames(folder)) {
            const QString path = join(folder, child);
            if (child.toLower().startsWith(QLatin1String("log")) && isFolder(path))
                c.add(path, CacheKind::log, name, app, idOf(app), Risk::safe, {}, processes);
            else if (child.toLower().startsWith(QLatin1String("log")) || isLogName(child))
                c.addFile(path, CacheKind::log, name, Risk::safe, app, processes);
        }
    }
    for (const QString& file : places.sessionLogs()) {
        // The user's X server writes Xorg.N.log while it runs, and the X session it hosts writes
        // .xsession-errors; the ".old" ones are a finished run's.
        const QString name = file.section(QLatin1Char('/'), -1);
        const bool xServer = (name.startsWith(QLatin1String("Xorg.")) && name.endsWith(QLatin1String(".log"))) ||
                             name == QLatin1String(".xsession-errors");
        c.addFile(file, CacheKind::log, name, Risk::safe, nullptr,
                  xServer ? guessedFrom(QStringLiteral("Xorg")) : QList<RunningOwner>{});
    }
}

} // namespace

QList<RunningOwner> processesOf(const InstalledApp& app)
{
    if (app.kind == AppKind::bundle || app.url.isEmpty())
        return {};
    QList<RunningOwner> owners;
    if (const RunningApps::Match match = app.runningMatch(); match != RunningApps::Match{})
        owners << RunningOwner(app.name, match);
    // A package's or launcher's program often starts another executable of the same name (a wrapper
    // script that runs the real one), which only its name finds. No process is ever signalled for this.
    if (app.kind != AppKind::package && app.kind != AppKind::launcher)
        return owners;
    for (const QString& program : {app.program, QFileInfo(app.program).canonicalFilePath()}) {
        const QString name = program.mid(program.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.isEmpty() || LaunchCommand::isInterpreter(name))
            continue;
        RunningApps::Match byName;
        byName.exeName = name;
        if (const RunningOwner owner(app.name, byName); !owners.contains(owner))
            owners << owner;
    }
    return owners;
}

LinuxOwners::Fixed LinuxOwners::fixed(const QString& name, const QString& id, const QStringList& exeNames,
                                      const QString& fallbackName)
{
    auto it = std::find_if(m_apps.begin(), m_apps.end(), [&](const InstalledApp& a) { return a.bundleID == id; });
    if (it == m_apps.end()) {
        InstalledApp app;
        // The desktop's thumbnails have no product name: they show their folder's, as an ownerless
        // folder does.
        app.name = name.isEmpty() ? fallbackName : name;
        app.bundleID = id;
        m_apps.push_back(app);
        it = std::prev(m_apps.end());
    }
    Fixed f{&*it, {}};
    for (const QString& exe : exeNames) {
        RunningApps::Match match;
        match.exeName = exe;
        f.processes << RunningOwner(it->name, match);
    }
    return f;
}

LinuxOwners::Fixed LinuxOwners::ofFolder(const QString& folderName)
{
    const auto owner = LinuxPlaces::cacheOwner(folderName);
    return owner ? fixed(owner->name, owner->id, owner->programs, folderName) : Fixed{};
}

LinuxOwners::Fixed LinuxOwners::ofFile(const QString& fileName)
{
    const auto owner = LinuxPlaces::cacheFileOwner(fileName);
    return owner ? fixed(owner->name, owner->id, owner->programs, fileName) : Fixed{};
}

LinuxOwners::Fixed LinuxOwners::steam(const CacheAppIndex& index)
{
    const QString name = QStringLiteral("Steam");
    const QString id = QStringLiteral("com.valvesoftware.Steam");
    Fixed f = fixed(name, id, {QStringLiteral("steam"), QStringLiteral("steamwebhelper")}, name);
    // The Flatpak's sandbox stands for Steam too, whichever of the two is installed.
    f.processes << flatpakOwner(id, nullptr);
    for (const QString& key : {QStringLiteral("steam"), id})
        if (const InstalledApp* app = index.match(key)) {
            f.app = app;
            break;
        }
    return f;
}

void scanLinux(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    c.setUnsureOwnerChoosable(true);
    scanCacheHome(c, places, owners);
    scanSandboxes(c, places);
    scanConfigHome(c, places, owners);
    c.setUnsureOwnerChoosable(false);
    scanSteam(c, places, owners);
    scanLogs(c, places);
}

} // namespace tidora::CacheScan
