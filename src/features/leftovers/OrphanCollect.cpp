// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the leftovers of removed applications in the user's Library: candidate names first, then
// the tests that keep only applications that are really gone, from cheap to expensive; sizes only
// for the survivors.
#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/Localization.h"
#include "features/apps/AppScan.h"
#include "features/apps/LeftoverFinder.h"
#include "features/leftovers/LinuxOrphans.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/CloudFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace tidora {

namespace {

// The vendor of an identifier: its first two parts.
QString collectVendorOf(const QString& id)
{
    return id.split(QLatin1Char('.'), Qt::SkipEmptyParts).mid(0, 2).join(QLatin1Char('.'));
}

bool startsWithID(const QString& text, const QString& id)
{
    return text.size() > id.size() && text.startsWith(id) && text.at(id.size()) == QLatin1Char('.');
}

// Paths by lower-cased bundle identifier, identifiers in the order first found.
class Candidates {
public:
    explicit Candidates(const QSet<QString>& installed) : m_installed(installed) {}

    void consider(const QString& path, QString name)
    {
        for (const char* suffix : {".plist", ".savedState", ".binarycookies"})
            if (name.endsWith(QLatin1String(suffix)))
                name.chop(qsizetype(qstrlen(suffix)));
        if (!OrphanStore::looksLikeBundleID(name))
            return;
        const QString key = name.toLower();
        if (OrphanStore::passedOver(key, m_installed))
            return;
        auto it = m_paths.find(key);
        if (it == m_paths.end()) {
            m_order << key;
            it = m_paths.insert(key, {});
        }
        it->append(path);
    }

    bool isEmpty() const { return m_order.isEmpty(); }
    const QStringList& ids() const { return m_order; }
    QStringList paths(const QString& id) const { return m_paths.value(id); }

private:
    const QSet<QString>& m_installed;
    QStringList m_order;
    QHash<QString, QStringList> m_paths;
};

void listCandidates(Candidates& candidates, const QString& library, const QSet<QString>& installed)
{
    const QString lib = library + QLatin1Char('/');
    for (const char* folder :
         {"Application Support", "Caches", "Containers", "Saved Application State", "HTTPStorages", "WebKit", "Logs"}) {
        const QString dir = lib + QLatin1String(folder) + QLatin1Char('/');
        for (const QString& entry : AppScan::visibleEntries(dir))
            candidates.consider(dir + entry, entry);
    }
    const QString prefs = lib + QStringLiteral("Preferences/");
    for (const QString& entry : AppScan::visibleEntries(prefs))
        if (QFileInfo(entry).suffix() == QLatin1String("plist"))
            candidates.consider(prefs + entry, entry);
    const QString agents = lib + QStringLiteral("LaunchAgents/");
    for (const QString& entry : AppScan::visibleEntries(agents))
        if (QFileInfo(entry).suffix() == QLatin1String("plist") && !OrphanStore::launchAgentIsLive(agents + entry))
            candidates.consider(agents + entry, entry);

    // A shared container of a vendor with an installed application may serve that application.
    QSet<QString> vendors;
    for (const QString& id : installed)
        vendors.insert(collectVendorOf(id));
    const QString groups = lib + QStringLiteral("Group Containers/");
    for (const QString& entry : AppScan::visibleEntries(groups)) {
        QString derived = entry;
        if (entry.startsWith(QLatin1String("group.")))
            derived = entry.mid(6);
        else if (const qsizetype dot = entry.indexOf(QLatin1Char('.')); dot >= 0)
            derived = entry.mid(dot + 1);
        if (!vendors.contains(collectVendorOf(derived.toLower())))
            candidates.consider(groups + entry, derived);
    }
}

// Which applications the workspace could locate: one search of the application folders, made
// only when a candidate first needs it.
class Workspace {
public:
    explicit Workspace(const QStringList& appFolders) : m_folders(appFolders) {}
    bool locates(const QString& id)
    {
        if (!m_ids)
            m_ids = LeftoverFinder::identifiersIn(m_folders);
        return m_ids->contains(id.toLower());
    }

private:
    QStringList m_folders;
    std::optional<QSet<QString>> m_ids;
};

} // namespace

OrphanStore::Places OrphanStore::Places::current()
{
    return {QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library")), AppScan::defaultRoots(),
            &OrphanStore::appsOnOfflineVolumes, std::chrono::seconds(30)};
}

QList<Orphan> OrphanStore::collect(const QSet<QString>& installed, const Places& places)
{
    bool answered = true;
    return collect(installed, places, &answered);
}

OrphanStore::Scan OrphanStore::collectAll(const QSet<QString>& installed, ScanSizes* sizes)
{
    bool answered = true;
    Places places = Places::current();
    places.sizes = sizes;
    Scan scan(collect(installed, places, &answered), answered);
    LinuxOrphans::Options linuxOptions;
    linuxOptions.sizes = sizes;
    linuxOptions.language = LocState::locale().name();
    LinuxOrphans::Result linux = LinuxOrphans::collect(installed, linuxOptions);
    scan.answered = scan.answered && linux.answered;
    scan.orphans << linux.orphans;
    std::stable_sort(scan.orphans.begin(), scan.orphans.end(),
                     [](const Orphan& a, const Orphan& b) { return a.filesSize() > b.filesSize(); });
    return scan;
}

QList<Orphan> OrphanStore::collect(const QSet<QString>& installed, const Places& places, bool* answered)
{
    *answered = true;
    Candidates candidates(installed);
    listCandidates(candidates, places.library, installed);
    if (candidates.isEmpty())
        return {};
    // Without the system's answers an empty list is not "nothing left".
    const auto offline = places.offlineApps ? places.offlineApps() : std::nullopt;
    if (!offline) {
        *answered = false;
        return {};
    }
    // Without the registry every candidate might host a live extension.
    const auto extensions = registeredExtensionIDs(places.toolLimit);
    if (!extensions) {
        *answered = false;
        return {};
    }

    Workspace workspace(places.appFolders);
    struct Pending {
        QString id;
        QStringList paths;
    };
    QList<Pending> pending;
    for (const QString& id : candidates.ids()) {
        if (offline->contains(id))
            continue;
        if (std::any_of(extensions->cbegin(), extensions->cend(),
                        [&](const QString& ext) { return ext == id || startsWithID(ext, id); }))
            continue;
        QStringList paths;
        for (const QString& path : candidates.paths(id)) {
            if (Orphan::isContainer(path)) {
                // A container made by another application that is still here belongs to it.
                const auto creator = containerCreator(path);
                if (creator) {
                    const QString owner = creator->toLower();
                    if (owner != id && (installed.contains(owner) || workspace.locates(owner)))
                        continue;
                }
            }
            paths << path;
        }
        if (std::none_of(paths.cbegin(), paths.cend(), &Orphan::provesApp) || workspace.locates(id))
            continue;
        pending << Pending{id, paths};
    }
    // The candidates left are judged side by side: asking Spotlight is a run of its tool each, and
    // measuring walks their folders.
    const CloudFolders cloud = CloudFolders::read();
    auto judge = [limit = places.toolLimit, sizes = places.sizes, &cloud](const Pending& p) -> std::optional<Orphan> {
        if (appExistsSomewhere(p.id, limit))
            return std::nullopt;
        Orphan orphan = Orphan::measured(p.paths, sizes, cloud);
        if (orphan.files.isEmpty() && orphan.kept.isEmpty())
            return std::nullopt;
        orphan.bundleID = p.id;
        orphan.name = prettyName(p.id);
        orphan.selected = !orphan.files.isEmpty();
        return orphan;
    };
    const auto judged =
        QtConcurrent::blockingMapped<QList<std::optional<Orphan>>>(Background::workPool(), pending, judge);
    QList<Orphan> orphans;
    for (const auto& orphan : judged)
        if (orphan)
            orphans << *orphan;
    std::stable_sort(orphans.begin(), orphans.end(),
                     [](const Orphan& a, const Orphan& b) { return a.filesSize() > b.filesSize(); });
    return orphans;
}

} // namespace tidora
