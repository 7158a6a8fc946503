#include "features/apps/LinuxAppScan.h"

#include "core/FS.h"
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
    /// The program Exec starts, resolved; empty when it names none that exists.
    QString program;
};

class Scan {
public:
    Scan(const Options& options, const Metadata& metadata) : o(options), s(options.sources), metadata(metadata) {}

    QList<InstalledApp> run()
    {
        const QString userApps = QDir::cleanPath(s.userApplications());
        const QString flatpakUserExports =
            QDir::cleanPath(s.flatpakUser + QStringLiteral("/exports/share/applications"));
        const QString flatpakSystemExports =
            QDir::cleanPath(s.flatpakSystem + QStringLiteral("/exports/share/applications"));
        const QString snapExports = QDir::cleanPath(s.snapd + QStringLiteral("/desktop/applications"));
        const QList<DesktopEntries::File> files = DesktopEntries::files(s.applicationFolders());

        // Only the system's own entries need the package database: it runs beside the reading.
        const auto fromPackage = [&](const QString& folder) {
            return folder != userApps && folder != flatpakUserExports && folder != flatpakSystemExports &&
                   folder != snapExports;
        };
        std::future<std::optional<PackageDatabase>> packages;
        if (o.packages && std::any_of(files.cbegin(), files.cend(),
                                      [&](const DesktopEntries::File& f) { return fromPackage(f.folder); }))
            packages = std::async(std::launch::async, o.packages);

        usage = AppUsage::read(s.dataHome);
        QList<Entry> entries;
        for (const DesktopEntries::File& f : files) {
            auto entry = DesktopEntry::read(f.path, o.language);
            if (!entry || entry->hidden || entry->noDisplay || entry->type != QLatin1String("Application"))
                continue;
            if (!entry->tryExec.isEmpty() && !isProgram(DesktopEntry::resolveProgram(entry->tryExec, s.searchPath)))
                continue;
            Entry e{f, std::move(*entry), {}};
            const QString program = DesktopEntry::resolveProgram(e.entry.program(), s.searchPath);
            if (isProgram(program))
                e.program = QDir::cleanPath(program);
            entries << std::move(e);
        }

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
        for (const QString& image : AppImages::findIn(s.appImageFolders)) {
            const Entry* e = integration.value(image);
            if (e)
                used.insert(e);
            apps << appImage(image, e);
        }

        std::optional<PackageDatabase> db;
        bool asked = false;
        QSet<QString> seen;
        for (const Entry& e : std::as_const(entries)) {
            if (used.contains(&e))
                continue;
            std::optional<InstalledApp> app;
            const QString flatpakId = e.entry.value(QStringLiteral("X-Flatpak"));
            const QString snapName = e.entry.value(QStringLiteral("X-SnapInstanceName"));
            if (!flatpakId.isEmpty() || e.file.folder == flatpakUserExports || e.file.folder == flatpakSystemExports) {
                app = flatpak(e, flatpakId.isEmpty() ? stem(e.file.id) : flatpakId,
                              e.file.folder == flatpakSystemExports);
            } else if (!snapName.isEmpty() || e.file.folder == snapExports) {
                app = snap(e, snapName.isEmpty() ? stem(e.file.id).section(QLatin1Char('_'), 0, 0) : snapName);
            } else if (!e.program.isEmpty()) {
                if (e.file.folder == userApps) {
                    app = launcher(e);
                } else {
                    if (!asked && packages.valid()) {
                        db = packages.get();
                        asked = true;
                    }
                    app = package(e, db);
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
    static bool isProgram(const QString& path)
    {
        const QFileInfo info(path);
        return !path.isEmpty() && info.isFile() && info.isExecutable();
    }

    void use(InstalledApp& app, const QString& desktopId, const QString& program)
    {
        if (const auto seen = usage.lastUsed(desktopId)) {
            app.lastUsed = seen->when;
            app.usedFrom = seen->source == AppUsage::Source::kde ? UseSource::kde : UseSource::gnomeShell;
        } else if (!program.isEmpty()) {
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
        app.installed = metadata.dateAdded(path);
        use(app, e ? e->file.id : QString(), path);
        return app;
    }

    std::optional<InstalledApp> flatpak(const Entry& e, const QString& id, bool systemExport)
    {
        // An entry outside the exports names its installation only by the id: the user's first.
        std::optional<Flatpaks::App> found;
        bool user = !systemExport;
        if (user)
            found = Flatpaks::app(s.flatpakUser, id);
        if (!found) {
            found = Flatpaks::app(s.flatpakSystem, id);
            user = false;
        }
        if (!found)
            return std::nullopt;
        InstalledApp app = fromEntry(e, user ? AppKind::flatpakUser : AppKind::flatpakSystem);
        app.url = found->folder;
        app.bundleID = id;
        app.version = found->version;
        app.program = found->command;
        app.installed = metadata.dateAdded(found->folder);
        use(app, e.file.id, found->command);
        return app;
    }

    std::optional<InstalledApp> snap(const Entry& e, const QString& name)
    {
        const auto found = Snaps::app(s.snapRoot, s.snapd, name);
        if (!found)
            return std::nullopt;
        InstalledApp app = fromEntry(e, AppKind::snap);
        app.url = found->folder;
        app.bundleID = name;
        app.version = found->version;
        app.program.clear();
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

    InstalledApp package(const Entry& e, const std::optional<PackageDatabase>& db)
    {
        InstalledApp app = fromEntry(e, AppKind::package);
        app.url = e.file.path;
        const auto owner = db ? db->owner(e.file.path) : std::nullopt;
        if (owner) {
            app.version = owner->version;
            app.listedSize = owner->bytes;
        } else {
            // Without the database the program stands for the application.
            app.sizePath = e.program;
        }
        app.installed = metadata.dateAdded(e.file.path);
        use(app, e.file.id, e.program);
        return app;
    }

    const Options& o;
    const AppSources& s;
    const Metadata& metadata;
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
