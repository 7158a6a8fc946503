// The Linux sources of the caches scan: each place of the Linux table joins the source that finds
// its Mac twin, graded and named the same way.
#include "features/caches/CacheCollector.h"
#include "platform/LinuxPlaces.h"

namespace tidora::CacheScan {

namespace {

// Tidora's own settings and caches are never offered.
bool isOwn(const QString& name)
{
    return name == QLatin1String("Tidora");
}

// ~/.cache/<app>, as ~/Library/Caches/<app>.
void scanCacheHome(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    const QString root = places.cacheHome();
    for (const QString& name : listNames(root)) {
        if (isOwn(name))
            continue;
        const QString entry = join(root, name);
        if (const LinuxOwners::Fixed fixed = owners.of(name); fixed.app) {
            c.add(entry, CacheKind::app, fixed.app->name, fixed.app, fixed.app->bundleID, Risk::safe, {},
                  fixed.programs);
            continue;
        }
        const InstalledApp* app = c.index().match(name);
        if (c.addVendorFolder(entry, app, CacheKind::app, false))
            continue;
        std::optional<QString> id = idOf(app);
        if (!app && name.contains(QLatin1Char('.')))
            id = name;
        c.add(entry, CacheKind::app, name, app, id, app ? Risk::safe : Risk::check);
    }
}

// A Flatpak's ~/.var/app/<id>/cache and a snap's ~/snap/<name>/common/.cache, as a sandboxed
// application's container cache. Their settings and data beside it stay out.
void scanSandboxes(Collector& c, const LinuxPlaces& places)
{
    const QString flatpaks = places.flatpakApps();
    for (const QString& id : listNames(flatpaks)) {
        const InstalledApp* app = c.index().match(id);
        c.add(join(join(flatpaks, id), QStringLiteral("cache")), CacheKind::sandbox, id, app,
              app ? idOf(app) : std::optional<QString>(id), app ? Risk::safe : Risk::check, {}, {id});
    }
    const QString snaps = places.snaps();
    for (const QString& name : listNames(snaps)) {
        const InstalledApp* app = c.index().match(name);
        c.add(join(snaps, name) + QStringLiteral("/common/.cache"), CacheKind::sandbox, name, app,
              app ? idOf(app) : std::optional<QString>(name), app ? Risk::safe : Risk::check, {}, {name});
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
        const LinuxOwners::Fixed fixed = owners.of(name);
        const InstalledApp* app = fixed.app ? fixed.app : c.index().match(name);
        c.addInternalCaches(entry, name, app, LinuxPlaces::extraInternalCacheNames(), fixed.programs);
    }
}

// ~/.local/state/<app>/log…, as ~/Library/Logs/<app>, and the desktop session's own logs. Logs only
// help to find problems: safe whoever wrote them.
void scanLogs(Collector& c, const LinuxPlaces& places)
{
    const QString root = places.stateHome();
    for (const QString& name : listNames(root)) {
        const QString folder = join(root, name);
        if (!isFolder(folder) || isOwn(name))
            continue;
        const InstalledApp* app = c.index().match(name);
        for (const QString& child : listNames(folder)) {
            if (!child.toLower().startsWith(QLatin1String("log")))
                continue;
            const QString path = join(folder, child);
            if (isFolder(path))
                c.add(path, CacheKind::log, name, app, idOf(app), Risk::safe);
            else
                c.addFile(path, CacheKind::log, name, Risk::safe);
        }
    }
    for (const QString& file : places.sessionLogs())
        c.addFile(file, CacheKind::log, file.section(QLatin1Char('/'), -1), Risk::safe);
}

} // namespace

LinuxOwners::Fixed LinuxOwners::of(const QString& folderName)
{
    const auto owner = LinuxPlaces::cacheOwner(folderName);
    if (!owner)
        return {};
    auto it =
        std::find_if(m_apps.begin(), m_apps.end(), [&](const InstalledApp& a) { return a.bundleID == owner->id; });
    if (it == m_apps.end()) {
        InstalledApp app;
        // The desktop's thumbnails have no product name: they show their folder's, as an ownerless
        // folder does.
        app.name = owner->name.isEmpty() ? folderName : owner->name;
        app.bundleID = owner->id;
        m_apps.push_back(app);
        it = std::prev(m_apps.end());
    }
    return {&*it, owner->programs};
}

void scanLinux(Collector& c, const LinuxPlaces& places, LinuxOwners& owners)
{
    scanCacheHome(c, places, owners);
    scanSandboxes(c, places);
    scanConfigHome(c, places, owners);
    scanLogs(c, places);
}

} // namespace tidora::CacheScan
