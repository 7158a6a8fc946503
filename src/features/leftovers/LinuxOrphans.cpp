// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LinuxOrphans.h"

#include "core/Graphemes.h"
#include "features/apps/LeftoverFinder.h"
#include "features/apps/LinuxInstalled.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/AppImages.h"
#include "platform/AppNames.h"
#include "platform/CloudFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace tidora::LinuxOrphans {

namespace {

using Presence = LinuxInstalled::Presence;

QString orphanStem(const QString& desktopId)
{
    return desktopId.endsWith(QLatin1String(".desktop")) ? desktopId.chopped(8) : desktopId;
}

bool orphanIsReverseDomain(const QString& name)
{
    return name.count(QLatin1Char('.')) >= 2 && LeftoverFinder::isPlausibleBundleID(name);
}

// One removed application: what proves it, and the names its own files may carry.
struct OrphanGroup {
    QString key;
    QString name;
    QStringList paths;
    QStringList tokens;
};

class OrphanGroups {
public:
    explicit OrphanGroups(const QSet<QString>& installed) : m_installed(installed) {}

    void prove(const QString& id, const QString& name, const QString& path, const QStringList& tokens)
    {
        const QString key = id.toLower();
        if (key.isEmpty() || OrphanStore::passedOver(key, m_installed))
            return;
        auto it = m_index.find(key);
        if (it == m_index.end()) {
            it = m_index.insert(key, m_list.size());
            m_list << OrphanGroup{key, name, {}, {id}};
        }
        OrphanGroup& g = m_list[*it];
        if (!path.isEmpty() && !g.paths.contains(path))
            g.paths << path;
        if (g.name.isEmpty())
            g.name = name;
        for (const QString& t : tokens)
            if (!t.isEmpty() && !g.tokens.contains(t))
                g.tokens << t;
    }

    QList<OrphanGroup>& list() { return m_list; }

private:
    const QSet<QString>& m_installed;
    QHash<QString, qsizetype> m_index;
    QList<OrphanGroup> m_list;
};

QStringList orphanEntriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The places a removed application's own files are gathered from, and the home's dot-entries that
// are never an application's.
struct OrphanGatherer {
    const LinuxInstalled& in;
    QStringList bases;
    QSet<QString> reserved;
    /// The entries of each place, read once for every group.
    QList<QPair<QString, QStringList>> listings;

    explicit OrphanGatherer(const LinuxInstalled& installed) : in(installed)
    {
        const AppSources& s = in.sources();
        bases = {s.cacheHome, s.configHome, s.dataHome, s.stateHome};
        for (const QString& place : QStringList{s.cacheHome, s.configHome, s.dataHome, s.stateHome,
                                                s.home + QStringLiteral("/.local"), s.home + QStringLiteral("/.var")})
            reserved.insert(QDir::cleanPath(place));
        for (const QString& base : std::as_const(bases))
            listings << qMakePair(base, orphanEntriesOf(base));
        QStringList dotted = orphanEntriesOf(s.home);
        dotted.removeIf([](const QString& entry) { return !entry.startsWith(QLatin1Char('.')); });
        listings << qMakePair(s.home, dotted);
    }

    // The names a group's files may carry: its reverse-domain ids (lower case) as they are, its plain
    // names only when distinctive (long enough, no installed application's name or id begins with
    // one, or one with theirs), normalized.
    struct Names {
        QStringList domains;
        QStringList words;
    };

    Names namesOf(const OrphanGroup& g) const
    {
        Names n;
        for (const QString& token : g.tokens) {
            if (orphanIsReverseDomain(token)) {
                if (!n.domains.contains(token.toLower()))
                    n.domains << token.toLower();
            } else if (Graphemes::count(token) >= 4 && !in.nameClashes(token)) {
                const QString w = LinuxInstalled::normalized(token);
                if (!w.isEmpty() && !n.words.contains(w))
                    n.words << w;
            }
        }
        return n;
    }

    static bool matches(const QString& entry, const Names& n, const QSet<QString>& otherIds)
    {
        const QString bare = entry.startsWith(QLatin1Char('.')) ? entry.mid(1) : entry;
        const QString lower = bare.toLower();
        for (const QString& t : n.domains)
            if (lower == t ||
                (lower.startsWith(t + QLatin1Char('.')) && !LeftoverFinder::belongsToOther(lower, otherIds)))
                return true;
        if (n.words.isEmpty())
            return false;
        // A reverse-domain folder by a word of it ("com.gitbutler.app" for "git-butler"), a plain one
        // by its whole name or the name before its extension (`zoomus.conf`).
        if (orphanIsReverseDomain(bare)) {
            const QStringList words = LinuxInstalled::domainWords(bare);
            return std::any_of(n.words.cbegin(), n.words.cend(), [&](const QString& w) { return words.contains(w); });
        }
        const QString whole = LinuxInstalled::normalized(bare);
        const QString stem = LinuxInstalled::normalized(bare.section(QLatin1Char('.'), 0, 0));
        return n.words.contains(whole) || n.words.contains(stem);
    }

    QStringList gather(const OrphanGroup& g, QSet<QString>& taken) const
    {
        QSet<QString> otherIds = in.ids();
        otherIds.remove(g.key);
        const Names names = namesOf(g);
        QStringList found;
        const auto consider = [&](const QString& dir, const QString& entry) {
            const QString path = QDir::cleanPath(dir + QLatin1Char('/') + entry);
            if (taken.contains(path) || reserved.contains(path) || !matches(entry, names, otherIds))
                return;
            const QString bare = entry.startsWith(QLatin1Char('.')) ? entry.mid(1) : entry;
            if (in.mayOwn(bare))
                return;
            taken.insert(path);
            found << path;
        };
        for (const auto& [dir, entries] : listings)
            for (const QString& entry : entries)
                consider(dir, entry);
        return found;
    }
};

} // namespace

Result collect(const QSet<QString>& installed, const Options& options)
{
    AppSources s = options.sources;
    s.askLoginShell();
    Result result;
    OrphanGroups groups(installed);

    const QStringList sandboxes =
        QDir(s.home + QStringLiteral("/.var/app")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const QStringList snaps =
        QDir(s.home + QStringLiteral("/snap")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const LinuxInstalled in = LinuxInstalled::read(s, options.packages, options.language);
    // Any name may be an installed package's: what is gathered by name waits until it can be told.
    if (in.packagesUnknown())
        result.answered = false;
    // A sandbox or program still running was at most removed under it, and its files are in use.
    // The processes are read once, when the first candidate needs them.
    std::optional<RunningApps> running;
    const auto runs = [&](auto field, const auto& value) {
        if (!running)
            running = options.running ? options.running() : RunningApps();
        RunningApps::Match m;
        m.*field = value;
        return running->runs(m);
    };

    for (const QString& id : sandboxes) {
        if (!LeftoverFinder::isPlausibleBundleID(id))
            continue;
        const Presence p = in.flatpak(id);
        if (p == Presence::unknown)
            result.answered = false;
        if (p == Presence::absent && !runs(&RunningApps::Match::flatpakId, id))
            groups.prove(id, AppNames::of(id, s, options.language), s.home + QStringLiteral("/.var/app/") + id, {});
    }
    for (const QString& name : snaps) {
        const Presence p = in.snap(name);
        if (p == Presence::unknown)
            result.answered = false;
        if (p == Presence::absent && !runs(&RunningApps::Match::snap, name))
            groups.prove(name, AppNames::of(name, s, options.language), s.home + QStringLiteral("/snap/") + name, {});
    }

    // The user's launchers and autostart entries that start something gone; a copy of an entry the
    // system still has is that application, installed.
    QSet<QString> systemIds;
    for (const LinuxInstalled::Launcher& l : in.launchers())
        if (!l.user)
            systemIds.insert(l.file.id);
    for (const LinuxInstalled::Launcher& l : in.launchers()) {
        if (!l.user || systemIds.contains(l.file.id))
            continue;
        if (l.presence == Presence::unknown && l.launch.kind != LaunchCommand::Kind::Unknown &&
            l.launch.kind != LaunchCommand::Kind::Module && l.launch.kind != LaunchCommand::Kind::Steam)
            result.answered = false;
        if (l.presence == Presence::absent && !runs(&RunningApps::Match::launch, l.launch))
            groups.prove(orphanStem(l.file.id), l.entry.name, l.file.path, LinuxInstalled::namesOf(l));
    }
    // A package removed with its configuration kept.
    if (in.packages())
        for (const QString& package : in.packages()->configOnly()) {
            const QString name = package.section(QLatin1Char(':'), 0, 0);
            if (!in.mayOwn(name))
                groups.prove(name, name, {}, {});
        }

    const OrphanGatherer gatherer(in);
    const CloudFolders cloud = CloudFolders::read();
    QSet<QString> taken;
    for (const OrphanGroup& g : std::as_const(groups.list()))
        for (const QString& p : g.paths)
            taken.insert(p);
    for (const OrphanGroup& g : std::as_const(groups.list())) {
        QStringList paths = g.paths;
        paths << gatherer.gather(g, taken);
        Orphan orphan = Orphan::measured(paths, options.sizes, cloud);
        if (orphan.files.isEmpty() && orphan.kept.isEmpty())
            continue;
        orphan.bundleID = g.key;
        orphan.name = g.name.isEmpty() ? AppNames::fromId(g.key) : g.name;
        orphan.selected = !orphan.files.isEmpty();
        result.orphans << orphan;
    }
    std::stable_sort(result.orphans.begin(), result.orphans.end(),
                     [](const Orphan& a, const Orphan& b) { return a.filesSize() > b.filesSize(); });
    return result;
}

} // namespace tidora::LinuxOrphans
