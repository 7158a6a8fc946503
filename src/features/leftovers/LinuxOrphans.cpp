#include "features/leftovers/LinuxOrphans.h"

#include "core/FS.h"
#include "features/apps/LeftoverFinder.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/AppImages.h"
#include "platform/DesktopEntries.h"
#include "platform/Flatpaks.h"
#include "platform/Snaps.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace tidora::LinuxOrphans {

namespace {

enum class Source { sandbox, snap, domainFolder, launcher };

struct Candidate {
    QString key;
    QStringList paths;
    QString name;
    /// Whether a judgement of the registry is needed (reverse-domain folders).
    bool needsRegistry = false;
};

QString stem(const QString& desktopId)
{
    return desktopId.endsWith(QLatin1String(".desktop")) ? desktopId.chopped(8) : desktopId;
}

QStringList folders(const QString& dir)
{
    return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}

class Candidates {
public:
    explicit Candidates(const QSet<QString>& installed) : m_installed(installed) {}

    void consider(const QString& path, const QString& id, const QString& name, bool needsRegistry)
    {
        const QString key = id.toLower();
        if (OrphanStore::passedOver(key, m_installed))
            return;
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            it = m_index.insert(key, m_list.size());
            m_list << Candidate{key, {}, {}, false};
        }
        Candidate& c = m_list[*it];
        c.paths << path;
        if (c.name.isEmpty())
            c.name = name;
        c.needsRegistry = c.needsRegistry || needsRegistry;
    }

    QList<Candidate>& list() { return m_list; }

private:
    const QSet<QString>& m_installed;
    QHash<QString, qsizetype> m_index;
    QList<Candidate> m_list;
};

// A launcher whose program is named and is not there.
bool programGone(const DesktopEntry& entry, const AppSources& s)
{
    if (entry.hidden || entry.type != QLatin1String("Application"))
        return false;
    const QString program = entry.program();
    if (program.isEmpty())
        return false;
    if (program.startsWith(QLatin1Char('/'))) {
        // A program on a removable volume may only be unplugged.
        for (const char* mounts : {"/media/", "/mnt/", "/run/media/", "/Volumes/"})
            if (program.startsWith(QLatin1String(mounts)))
                return false;
        struct stat st {};
        return ::lstat(QFile::encodeName(program).constData(), &st) != 0 && errno == ENOENT;
    }
    if (program.contains(QLatin1Char('/')))
        return false;
    return DesktopEntry::resolveProgram(program, s.searchPath).isEmpty();
}

// The ids of every application the system has: desktop entries (the user's only while they work),
// autostart entries, Flatpaks, snaps' exports and AppImages.
QSet<QString> registry(const AppSources& s, const QSet<QString>& brokenUserEntries, bool* listed)
{
    QSet<QString> ids;
    *listed = false;
    for (const QString& folder : s.applicationFolders()) {
        const bool user = QDir::cleanPath(folder) == QDir::cleanPath(s.userApplications());
        if (!user && QFileInfo(folder).isDir() && QDir(folder).isReadable())
            *listed = true;
        for (const DesktopEntries::File& f : DesktopEntries::filesIn(folder))
            if (!user || !brokenUserEntries.contains(f.path))
                ids.insert(stem(f.id).toLower());
    }
    for (const QString& folder : s.autostartFolders())
        for (const DesktopEntries::File& f : DesktopEntries::filesIn(folder))
            if (!brokenUserEntries.contains(f.path))
                ids.insert(stem(f.id).toLower());
    for (const QString& root : {s.flatpakUser, s.flatpakSystem})
        for (const QString& id : folders(root + QStringLiteral("/app")))
            ids.insert(id.toLower());
    for (const QString& image : AppImages::findIn(s.appImageFolders))
        ids.insert(AppImages::fromFileName(QFileInfo(image).fileName()).name.toLower());
    return ids;
}

bool knownPrefix(const QString& key, const QSet<QString>& ids)
{
    if (ids.contains(key))
        return true;
    for (qsizetype dot = key.indexOf(QLatin1Char('.')); dot >= 0; dot = key.indexOf(QLatin1Char('.'), dot + 1))
        if (ids.contains(key.left(dot)))
            return true;
    // An id an installed application's entries begin with ("org.foo.app.helper" for "org.foo.app").
    return std::any_of(ids.cbegin(), ids.cend(), [&](const QString& id) {
        return id.size() > key.size() && id.startsWith(key + QLatin1Char('.'));
    });
}

} // namespace

Result collect(const QSet<QString>& installed, const Options& options)
{
    const AppSources& s = options.sources;
    Candidates candidates(installed);

    for (const QString& id : folders(s.home + QStringLiteral("/.var/app")))
        if (LeftoverFinder::isPlausibleBundleID(id) && !Flatpaks::isInstalled(s.flatpakUser, id) &&
            !Flatpaks::isInstalled(s.flatpakSystem, id))
            candidates.consider(s.home + QStringLiteral("/.var/app/") + id, id, OrphanStore::prettyName(id), false);
    for (const QString& name : folders(s.home + QStringLiteral("/snap")))
        if (!Snaps::isInstalled(s.snapRoot, name))
            candidates.consider(s.home + QStringLiteral("/snap/") + name, name, name, false);
    for (const QString& base : {s.cacheHome, s.configHome, s.dataHome})
        for (const QString& name : folders(base))
            if (OrphanStore::looksLikeBundleID(name))
                candidates.consider(base + QLatin1Char('/') + name, name, OrphanStore::prettyName(name.toLower()),
                                    true);

    QSet<QString> broken;
    for (const QString& folder : {s.userApplications(), s.userAutostart()}) {
        for (const DesktopEntries::File& f : DesktopEntries::filesIn(folder)) {
            const auto entry = DesktopEntry::read(f.path);
            if (!entry || !programGone(*entry, s))
                continue;
            broken.insert(f.path);
            candidates.consider(f.path, stem(f.id), entry->name, false);
        }
    }

    Result result;
    QList<Candidate>& list = candidates.list();
    if (list.isEmpty())
        return result;

    // The registry only for reverse-domain folders: the rest is judged where it lies.
    std::optional<QSet<QString>> ids;
    std::optional<PackageDatabase> db;
    bool registryAnswers = false;
    if (std::any_of(list.cbegin(), list.cend(), [](const Candidate& c) { return c.needsRegistry; })) {
        bool listed = false;
        ids = registry(s, broken, &listed);
        if (options.packages)
            db = options.packages();
        registryAnswers = listed || db.has_value();
    }

    for (const Candidate& c : std::as_const(list)) {
        if (c.needsRegistry) {
            if (!registryAnswers) {
                result.answered = false;
                continue;
            }
            if (knownPrefix(c.key, *ids) || (db && db->knowsId(c.key)))
                continue;
        }
        Orphan orphan;
        for (const QString& path : c.paths) {
            const qint64 size = FS::size(path, options.sizes);
            if (size <= 0)
                continue;
            CleanTarget target;
            target.url = path;
            target.size = size;
            (!Orphan::isContainer(path) && Orphan::isDisposable(path) ? orphan.files : orphan.kept) << target;
        }
        if (orphan.files.isEmpty() && orphan.kept.isEmpty())
            continue;
        const auto bySize = [](const CleanTarget& a, const CleanTarget& b) { return a.size > b.size; };
        std::stable_sort(orphan.files.begin(), orphan.files.end(), bySize);
        std::stable_sort(orphan.kept.begin(), orphan.kept.end(), bySize);
        orphan.bundleID = c.key;
        orphan.name = c.name.isEmpty() ? OrphanStore::prettyName(c.key) : c.name;
        orphan.selected = !orphan.files.isEmpty();
        result.orphans << orphan;
    }
    std::stable_sort(result.orphans.begin(), result.orphans.end(),
                     [](const Orphan& a, const Orphan& b) { return a.filesSize() > b.filesSize(); });
    return result;
}

} // namespace tidora::LinuxOrphans
