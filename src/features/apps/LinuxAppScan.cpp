// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LinuxAppScan.h"

#include "core/FS.h"
#include "features/apps/LinuxInstalled.h"
#include "platform/AppIconHints.h"
#include "platform/AppImages.h"
#include "platform/AppUsage.h"
#include "platform/DesktopEntries.h"
#include "platform/Flatpaks.h"
#include "platform/Metadata.h"
#include "platform/Snaps.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <future>
#include <sys/stat.h>

namespace tidora::LinuxAppScan {

namespace {

const QString kDesktop = QStringLiteral(".desktop");

QString stem(const QString& desktopId)
{
    return desktopId.endsWith(kDesktop) ? desktopId.chopped(kDesktop.size()) : desktopId;
}

struct Entry {
    DesktopEntries::File file;
    DesktopEntry entry;
    /// What Exec starts, a program made its absolute path where it is found.
    LaunchCommand launch;
    /// The application's own file: the program, or the script an interpreter runs; never the
    /// interpreter. Empty when Exec names nothing Tidora can find or tell.
    QString program;
    /// Whether what it starts is gone (a program or script not there).
    bool dead = false;
    /// For a user's copy of a system entry: the system's entry it hides.
    QString shadows;
};

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

// Whether the program was read after it was last changed: only then is its access time a use.
// Installing or copying sets both; a disk mounted noatime never moves the access time again.
bool readSinceChanged(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_atim.tv_sec > st.st_ctim.tv_sec ||
           (st.st_atim.tv_sec == st.st_ctim.tv_sec && st.st_atim.tv_nsec > st.st_ctim.tv_nsec);
}

class Scan {
public:
    Scan(const Options& options, const Metadata& metadata) : o(options), s(options.sources), metadata(metadata)
    {
        s.askLoginShell();
        // The entries are read once, for the index and for the list; the package database is asked
        // below, only when an entry needs it.
        index = LinuxInstalled::read(s, {}, o.language);
    }

    QList<InstalledApp> run()
    {
        const QString userApps = QDir::cleanPath(s.userApplications());
        QSet<QString> flatpakExports;
        for (const QString& installation : s.flatpakInstallations)
            flatpakExports.insert(QDir::cleanPath(AppSources::exportsOf(installation)));
        const QString snapExports = QDir::cleanPath(s.snapd + QStringLiteral("/desktop/applications"));
        const QList<DesktopEntries::File> files = DesktopEntries::files(s.applicationFolders());
        // The system's entry of each id, for a user's copy that hides it.
        QHash<QString, QString> systemEntry;
        for (const LinuxInstalled::Launcher& l : index.launchers())
            if (!l.user && !l.autostart && !systemEntry.contains(l.file.id))
                systemEntry.insert(l.file.id, l.file.path);

        const auto fromPackage = [&](const QString& folder) {
            return folder != userApps && !flatpakExports.contains(folder) && folder != snapExports;
        };

        usage = AppUsage::read(s.dataHome);
        QHash<QString, const LinuxInstalled::Launcher*> read;
        for (const LinuxInstalled::Launcher& l : index.launchers())
            read.insert(l.file.path, &l);
        QList<Entry> entries;
        for (const DesktopEntries::File& f : files) {
            // The index keeps the readable, shown application entries; hidden ones are left out there.
            const LinuxInstalled::Launcher* l = read.value(f.path);
            if (!l || l->entry.noDisplay)
                continue;
            if (!l->entry.tryExec.isEmpty()) {
                LaunchCommand tryExec;
                tryExec.kind = LaunchCommand::Kind::Program;
                tryExec.name = l->entry.tryExec;
                if (!isProgram(index.resolved(tryExec).name))
                    continue;
            }
            Entry e{f, l->entry, l->launch, {}, l->presence == LinuxInstalled::Presence::absent, {}};
            if (e.launch.kind == LaunchCommand::Kind::Program && isProgram(e.launch.name) &&
                !LaunchCommand::isInterpreter(e.launch.name))
                e.program = e.launch.name;
            else if (e.launch.kind == LaunchCommand::Kind::Script && e.launch.name.startsWith(QLatin1Char('/')) &&
                     QFileInfo(e.launch.name).isFile())
                e.program = e.launch.name;
            if (f.folder == userApps)
                e.shadows = systemEntry.value(f.id);
            entries << std::move(e);
        }
        // What the system's entries start: a user's launcher of the same is that application.
        QSet<QString> systemPrograms;
        for (const Entry& e : std::as_const(entries))
            if (e.file.folder != userApps && !e.program.isEmpty())
                systemPrograms.insert(e.program);

        // The package database: for the system's entries, and for the user's launchers of programs
        // outside the home (a package may have installed them). It runs beside the reading.
        std::future<std::optional<PackageDatabase>> packages;
        if (o.packages && std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& e) {
                return fromPackage(e.file.folder) || !e.shadows.isEmpty() ||
                       (!e.program.isEmpty() && !e.program.startsWith(s.home + QLatin1Char('/')));
            }))
            packages = std::async(std::launch::async, o.packages);

        // AppImages first, with the integration entries that launch them.
        QList<InstalledApp> apps;
        QHash<QString, const Entry*> integration;
        for (const Entry& e : std::as_const(entries)) {
            const QString tryExec = QDir::cleanPath(e.entry.tryExec);
            for (const QString& target : {e.program, tryExec})
                if (e.file.folder == userApps && !target.isEmpty() && !integration.contains(target))
                    integration.insert(target, &e);
        }
        QSet<const Entry*> used;
        for (const QString& image : index.appImages()) {
            const Entry* e = integration.value(image);
            if (e)
                used.insert(e);
            apps << appImage(image, e);
        }

        std::optional<PackageDatabase> db;
        bool asked = false;
        const auto database = [&]() -> const std::optional<PackageDatabase>& {
            if (!asked && packages.valid()) {
                db = packages.get();
                asked = true;
            }
            return db;
        };
        QSet<QString> seen;
        for (const Entry& e : std::as_const(entries)) {
            if (used.contains(&e))
                continue;
            std::optional<InstalledApp> app;
            const QString flatpakId = e.entry.value(QStringLiteral("X-Flatpak"));
            const QString snapName = e.entry.value(QStringLiteral("X-SnapInstanceName"));
            const bool flatpakExport = flatpakExports.contains(e.file.folder);
            if (!flatpakId.isEmpty() || flatpakExport || e.launch.kind == LaunchCommand::Kind::Flatpak) {
                const QString id = !flatpakId.isEmpty()                            ? flatpakId
                                   : e.launch.kind == LaunchCommand::Kind::Flatpak ? e.launch.name
                                                                                   : stem(e.file.id);
                app = flatpak(e, id, flatpakExport ? e.file.folder : QString());
            } else if (!snapName.isEmpty() || e.file.folder == snapExports ||
                       e.launch.kind == LaunchCommand::Kind::Snap) {
                const QString name = !snapName.isEmpty() ? snapName
                                     : e.launch.kind == LaunchCommand::Kind::Snap
                                         ? e.launch.name
                                         : stem(e.file.id).section(QLatin1Char('_'), 0, 0);
                app = snap(e, name);
            } else if (!e.dead) {
                if (!e.shadows.isEmpty()) {
                    // The user's copy of a system entry (to add a flag, say): the packaged application.
                    app = package(e, database(), e.shadows);
                } else if (e.file.folder == userApps) {
                    if (!e.program.isEmpty() && systemPrograms.contains(e.program))
                        continue;
                    const auto& d =
                        !e.program.isEmpty() && !e.program.startsWith(s.home + QLatin1Char('/')) ? database() : db;
                    if (d && !programOwners(e.program, *d).isEmpty())
                        app = package(e, d, e.file.path);
                    else
                        app = launcher(e);
                } else {
                    app = package(e, database(), e.file.path);
                }
            }
            // One record per application: a Flatpak or a snap may export several entries.
            if (app && !seen.contains(app->url)) {
                seen.insert(app->url);
                apps << std::move(*app);
            }
        }
        for (const InstalledApp& app : std::as_const(apps))
            AppIconHints::set(app.url, app.icon);
        return apps;
    }

private:
    void use(InstalledApp& app, const QString& desktopId, const QString& program)
    {
        if (const auto seen = usage.lastUsed(desktopId)) {
            app.lastUsed = seen->when;
            app.usedFrom = seen->source == AppUsage::Source::kde ? UseSource::kde : UseSource::gnomeShell;
        } else if (!program.isEmpty() && readSinceChanged(program)) {
            app.lastUsed = metadata.lastUsed(program);
            if (app.lastUsed)
                app.usedFrom = UseSource::accessTime;
        }
    }

    InstalledApp fromEntry(const Entry& e, AppKind kind)
    {
        InstalledApp app;
        app.kind = kind;
        app.name = e.entry.name;
        app.bundleID = stem(e.file.id);
        app.entry = e.file.path;
        app.program = e.program;
        app.launch = e.launch;
        app.icon = e.entry.icon;
        return app;
    }

    InstalledApp appImage(const QString& path, const Entry* e)
    {
        InstalledApp app;
        const AppImages::Named named = AppImages::fromFileName(QFileInfo(path).fileName());
        if (e) {
            app = fromEntry(*e, AppKind::appImage);
            const QString version = e->entry.value(QStringLiteral("X-AppImage-Version"));
            app.version = version.isEmpty() ? named.version : version;
        } else {
            app.kind = AppKind::appImage;
            app.name = named.name;
            app.bundleID = named.name;
            app.version = named.version;
        }
        app.url = path;
        app.program = path;
        app.launch.kind = LaunchCommand::Kind::Program;
        app.launch.name = path;
        app.launch.interpreter.clear();
        app.installed = metadata.dateAdded(path);
        use(app, e ? e->file.id : QString(), path);
        return app;
    }

    std::optional<InstalledApp> flatpak(const Entry& e, const QString& id, const QString& exportFolder)
    {
        // An entry outside the exports names its installation only by the id: the user's first.
        std::optional<Flatpaks::App> found;
        QString root;
        for (const QString& installation : s.flatpakInstallations) {
            if (!exportFolder.isEmpty() && QDir::cleanPath(AppSources::exportsOf(installation)) != exportFolder)
                continue;
            if ((found = Flatpaks::app(installation, id))) {
                root = installation;
                break;
            }
        }
        if (!found)
            return std::nullopt;
        const bool user = QDir::cleanPath(root) == QDir::cleanPath(s.flatpakUser);
        InstalledApp app = fromEntry(e, user ? AppKind::flatpakUser : AppKind::flatpakSystem);
        app.url = found->folder;
        app.bundleID = id;
        app.version = found->version;
        app.program = found->command;
        app.launch.kind = LaunchCommand::Kind::Flatpak;
        app.launch.name = id;
        app.launch.interpreter.clear();
        app.installed = metadata.dateAdded(found->folder);
        use(app, e.file.id, found->command);
        return app;
    }

    std::optional<InstalledApp> snap(const Entry& e, const QString& name)
    {
        std::optional<Snaps::App> found;
        for (const QString& mount : s.snapMounts)
            if ((found = Snaps::app(mount, s.snapd, name)))
                break;
        if (!found)
            return std::nullopt;
        InstalledApp app = fromEntry(e, AppKind::snap);
        app.url = found->folder;
        app.bundleID = name;
        app.version = found->version;
        app.program.clear();
        app.launch.kind = LaunchCommand::Kind::Snap;
        app.launch.name = name;
        app.launch.interpreter.clear();
        // The snap file is what was installed; its mount shows the unpacked size, not the disk's.
        app.sizePath = found->snapFile;
        if (found->snapFile.isEmpty())
            app.listedSize = 0;
        app.installed = metadata.dateAdded(found->snapFile.isEmpty() ? found->folder : found->snapFile);
        use(app, e.file.id, {});
        return app;
    }

    InstalledApp launcher(const Entry& e)
    {
        InstalledApp app = fromEntry(e, AppKind::launcher);
        app.url = e.file.path;
        app.installed = metadata.dateAdded(e.file.path);
        use(app, e.file.id, e.program);
        return app;
    }

    // The packages that own the program: the path as written, each link on the way (a program
    // chosen through alternatives is owned where the last link leads), and where it really lies.
    static QList<PackageDatabase::Package> programOwners(const QString& program, const PackageDatabase& db)
    {
        QList<PackageDatabase::Package> owners;
        if (program.isEmpty())
            return owners;
        QStringList hops{program};
        QString at = program;
        for (int i = 0; i < 8; ++i) {
            const QString target = QFileInfo(at).symLinkTarget();
            if (target.isEmpty() || hops.contains(target))
                break;
            hops << target;
            at = target;
        }
        hops << QFileInfo(program).canonicalFilePath();
        for (const QString& hop : std::as_const(hops))
            if (const auto owner = hop.isEmpty() ? std::nullopt : db.ownerOfFile(hop))
                if (std::none_of(owners.cbegin(), owners.cend(), [&](const auto& p) { return p.name == owner->name; }))
                    owners << *owner;
        return owners;
    }

    InstalledApp package(const Entry& e, const std::optional<PackageDatabase>& db, const QString& url)
    {
        InstalledApp app = fromEntry(e, AppKind::package);
        app.url = url;
        QList<PackageDatabase::Package> owners;
        if (db) {
            if (const auto owner = db->owner(url))
                owners << *owner;
            for (const auto& p : programOwners(e.program, *db))
                if (std::none_of(owners.cbegin(), owners.cend(), [&](const auto& o) { return o.name == p.name; }))
                    owners << p;
        }
        if (!owners.isEmpty()) {
            app.version = owners.first().version;
            qint64 bytes = 0;
            for (const auto& p : db->withOwnParts(owners))
                bytes += p.bytes;
            app.listedSize = bytes;
        } else {
            // Without the database the program stands for the application.
            app.sizePath = e.program;
        }
        app.installed = metadata.dateAdded(url);
        use(app, e.file.id, e.program);
        return app;
    }

    const Options& o;
    AppSources s;
    const Metadata& metadata;
    LinuxInstalled index;
    AppUsage usage;
};

} // namespace

QList<InstalledApp> enumerate(const Options& options, const Metadata& metadata)
{
    return Scan(options, metadata).run();
}

QString kindName(AppKind kind)
{
    switch (kind) {
    case AppKind::bundle:
        return QStringLiteral("bundle");
    case AppKind::appImage:
        return QStringLiteral("appimage");
    case AppKind::flatpakUser:
        return QStringLiteral("flatpak-user");
    case AppKind::flatpakSystem:
        return QStringLiteral("flatpak-system");
    case AppKind::snap:
        return QStringLiteral("snap");
    case AppKind::package:
        return QStringLiteral("package");
    case AppKind::launcher:
        return QStringLiteral("launcher");
    }
    return {};
}

} // namespace tidora::LinuxAppScan
