// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LinuxRelated.h"

#include "core/FS.h"
#include "core/Graphemes.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "features/apps/LeftoverFinder.h"
#include "features/apps/LinuxInstalled.h"
#include "platform/AppImages.h"
#include "platform/DesktopEntries.h"
#include "platform/Flatpaks.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <sys/stat.h>

namespace tidora::LinuxRelated {

namespace {

// Gathers what one Linux application leaves in the home, judging by folder names, desktop entries
// and icon names; it only lists and measures files. others() describes the rest of the installed
// applications, and find() needs that list first, to decide which names are distinctive enough to
// search for. Candidate paths go through a Search, which drops missing and repeated ones, and
// find() then filters, measures and sorts what is left. startsApp() is the common test for whether
// a desktop entry belongs to the application, used for the others list, launchers and autostart
// entries alike. An AppImage that is a link takes the shorter way through integrationOf().
enum class Place { cache, config, data, state, sandbox, autostart, launcher };

// The place alone decides the label, the risk and whether the file starts out chosen. The size is
// left to the callers, which measure once they know the file is reported.
Leftover make(const QString& path, Place place)
{
    Leftover l;
    l.url = path;
    switch (place) {
    case Place::cache:
        l.kind = L("캐시");
        l.risk = Risk::safe;
        break;
    case Place::config:
        l.kind = L("설정");
        l.risk = Risk::check;
        break;
    case Place::data:
        l.kind = L("앱 데이터");
        l.risk = Risk::check;
        break;
    case Place::state:
        l.kind = L("앱 상태");
        l.risk = Risk::safe;
        break;
    case Place::sandbox:
        l.kind = L("앱 데이터 보관함");
        l.risk = Risk::check;
        break;
    case Place::autostart:
        l.kind = L("로그인 시 자동 실행");
        l.risk = Risk::safe;
        break;
    case Place::launcher:
        l.kind = L("기타");
        l.risk = Risk::safe;
        break;
    }
    // Caches, states, autostart entries and launchers start chosen; settings, data and sandbox
    // folders wait for the user's decision.
    l.selected = l.risk == Risk::safe;
    return l;
}

// A file name an application's folder could have: no path, nothing hidden.
bool usable(const QString& token)
{
    // The token is joined to a base folder with a slash, so a slash or a leading dot ("..",
    // ".config") could point somewhere other than a plain child of that folder.
    return !token.isEmpty() && !token.contains(QLatin1Char('/')) && !token.startsWith(QLatin1Char('.')) &&
           !token.contains(QLatin1Char('\n'));
}

bool isReverseDomain(const QString& id)
{
    // Two dots are the least: "com.acme.Viewer" passes, while "viewer.app" has one and must prove
    // itself as a plain word.
    return id.count(QLatin1Char('.')) >= 2;
}

// The maker in a reverse-domain id ("acme" of com.acme.Viewer): programs keep folders shared between
// a maker's applications under its name (~/.config/<Organization>/).
QString makerOf(const QString& id)
{
    return isReverseDomain(id) ? id.section(QLatin1Char('.'), 1, 1).toLower() : QString();
}

// A plain word is this application's only while it is long enough and no other application's name,
// id or maker begins with it, or it with theirs.
bool distinctive(const QString& word, const QList<Other>& others)
{
    // Short words collide too easily: "vlc" has three characters and is refused before the others
    // are even looked at.
    if (Graphemes::count(word) < 4)
        return false;
    // Both directions count, without case: "Code" is refused beside "code-insiders", and "Acme
    // Viewer" beside com.acme.Editor, whose maker is "acme". Empty names are passed over, since
    // every word begins with the empty string and nothing would be distinctive.
    const QString lower = word.toLower();
    for (const Other& o : others)
        for (const QString& theirs : {o.name.toLower(), o.id.toLower(), makerOf(o.id)})
            if (!theirs.isEmpty() && (theirs.startsWith(lower) || lower.startsWith(theirs)))
                return false;
    return true;
}

QString stem(const QString& desktopId)
{
    // Eight is the length of ".desktop": "com.acme.Viewer.desktop" becomes "com.acme.Viewer",
    // which can be compared with application ids.
    return desktopId.endsWith(QLatin1String(".desktop")) ? desktopId.chopped(8) : desktopId;
}

// Collects existing paths once each. The first add of a path settles its place, so the order in
// which find() adds candidates matters.
class Search {
public:
    void add(const QString& path, Place place)
    {
        // lstat looks at the link itself, so a dangling symbolic link is still reported and none
        // is followed. A path that does not exist is not remembered either, and has() stays false
        // for it.
        struct stat st {};
        if (m_reported.contains(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return;
        m_reported.insert(path);
        found << make(path, place);
    }
    bool has(const QString& path) const { return m_reported.contains(path); }
    QList<Leftover> found;

private:
    QSet<QString> m_reported;
};

} // namespace

bool isSharedName(const QString& name)
{
    // Entries must be written in lower case, because the name is lowered before the lookup; one
    // with a capital letter would never match. Names that are dot-files in the home stand here
    // without their dot.
    static const QSet<QString> shared{
        QStringLiteral("applications"), QStringLiteral("autostart"), QStringLiteral("icons"), QStringLiteral("fonts"),
        QStringLiteral("mime"), QStringLiteral("themes"), QStringLiteral("sounds"), QStringLiteral("keyrings"),
        QStringLiteral("flatpak"), QStringLiteral("trash"), QStringLiteral("systemd"), QStringLiteral("dbus-1"),
        QStringLiteral("menus"), QStringLiteral("desktop-directories"), QStringLiteral("fontconfig"),
        QStringLiteral("gtk-2.0"), QStringLiteral("gtk-3.0"), QStringLiteral("gtk-4.0"), QStringLiteral("dconf"),
        QStringLiteral("environment.d"), QStringLiteral("user-dirs.dirs"), QStringLiteral("mimeapps.list"),
        QStringLiteral("recently-used.xbel"), QStringLiteral("pulse"), QStringLiteral("thumbnails"),
        QStringLiteral("nautilus"), QStringLiteral("gvfs-metadata"), QStringLiteral("xdg-desktop-portal"),
        QStringLiteral("pki"), QStringLiteral("bin"), QStringLiteral("snap"), QStringLiteral("app"),
        // The home's own dot-files and the folders several programs share.
        QStringLiteral("local"), QStringLiteral("config"), QStringLiteral("cache"), QStringLiteral("var"),
        QStringLiteral("ssh"), QStringLiteral("gnupg"), QStringLiteral("dbus"), QStringLiteral("mozilla"),
        QStringLiteral("profile"), QStringLiteral("bashrc"), QStringLiteral("xauthority"),
        QStringLiteral("iceauthority"), QStringLiteral("xsession-errors"), QStringLiteral("xsessionrc"),
        QStringLiteral("xprofile"), QStringLiteral("face"), QStringLiteral("gtkrc-2.0")};
    return shared.contains(name.toLower());
}

// One application may give several records, since each id it is known by has to be able to block a
// match. Too many records only make find() more cautious; a missing one could let it claim another
// application's folder.
QList<Other> others(const InstalledApp& app, const AppSources& sources, const QString& language)
{
    QList<Other> out;
    for (const DesktopEntries::File& f : DesktopEntries::files(sources.applicationFolders())) {
        if (f.path == app.entry || f.path == app.url)
            continue;
        // An entry that cannot be read still counts below, with an empty name and its file id, so
        // its folders stay protected.
        const auto entry = DesktopEntry::read(f.path, language);
        const QString flatpak = entry ? entry->value(QStringLiteral("X-Flatpak")) : QString();
        const QString snap = entry ? entry->value(QStringLiteral("X-SnapInstanceName")) : QString();
        // An application's second entry, or a launcher of it, is still the same application; two
        // launchers that only share an interpreter are two.
        if ((!flatpak.isEmpty() && flatpak == app.bundleID) || (!snap.isEmpty() && snap == app.bundleID) ||
            (entry && startsApp(app, *entry, sources)))
            continue;
        // A file "viewer.desktop" with X-Flatpak=com.acme.Viewer gives two records, "viewer" with
        // the name and "com.acme.Viewer" without one.
        out << Other{entry ? entry->name : QString(), stem(f.id)};
        if (!flatpak.isEmpty() && flatpak != stem(f.id))
            out << Other{QString(), flatpak};
        if (!snap.isEmpty() && snap != stem(f.id))
            out << Other{QString(), snap};
    }
    // Also catches Flatpaks without a desktop entry. Only this very installation of the
    // application is left out: the same id under another root stays in the list, and find() then
    // reports nothing, as both copies would use the same folders.
    for (const QString& root : sources.flatpakInstallations)
        for (const QString& id : QDir(root + QStringLiteral("/app")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!(id == app.bundleID && app.url == QDir::cleanPath(root + QStringLiteral("/app/") + id)))
                out << Other{QString(), id};
    // AppImages are known by the name in their file name only; the empty id keeps them out of the
    // id comparisons.
    for (const QString& image : AppImages::findIn(sources.appImageFolders))
        if (image != app.url)
            out << Other{AppImages::fromFileName(QFileInfo(image).fileName()).name, QString()};
    return out;
}

bool startsApp(const InstalledApp& app, const DesktopEntry& entry, const AppSources& sources)
{
    if (entry.program().isEmpty())
        return false;
    // The command is resolved first, so that the program it finally starts is compared, not the
    // way the entry spells it. A program equal to the application's own file settles it; the test
    // for an empty url keeps two blanks from matching.
    const LaunchCommand launch = LinuxInstalled::resolve(entry.launch(), sources);
    if (launch.kind == LaunchCommand::Kind::Program && launch.name == app.url && !app.url.isEmpty())
        return true;
    // The commands are compared only when the application's own launch can identify it; otherwise
    // the answer is no.
    return app.launchTellsApart() && LinuxInstalled::sameTarget(launch, app.launch);
}

// Tests run from cheap to costly: the application's own file is skipped, an equal file id is
// accepted unread, and only then is the entry parsed and its command compared.
QStringList entriesStarting(const InstalledApp& app, const QString& folder, const AppSources& sources)
{
    QStringList out;
    const QString ownId = app.entry.isEmpty() ? QString() : QFileInfo(app.entry).fileName();
    for (const DesktopEntries::File& f : DesktopEntries::filesIn(folder)) {
        if (f.path == app.url)
            continue;
        // A user's copy of viewer.desktop, in the launcher or the autostart folder, carries the
        // same id as the application's entry. It is taken without being parsed, so even an
        // unreadable copy is found.
        if (!ownId.isEmpty() && f.id == ownId) {
            out << f.path;
            continue;
        }
        const auto entry = DesktopEntry::read(f.path);
        if (!entry)
            continue;
        // A Flatpak's entry names its application in X-Flatpak, which is enough without resolving
        // the command.
        const bool flatpakRun = (app.kind == AppKind::flatpakUser || app.kind == AppKind::flatpakSystem) &&
                                entry->value(QStringLiteral("X-Flatpak")) == app.bundleID;
        if (flatpakRun || startsApp(app, *entry, sources))
            out << f.path;
    }
    return out;
}

QStringList iconsOf(const QString& iconName, const AppSources& sources)
{
    QStringList out;
    // An icon given as a path is not a theme name. It is ignored, as are empty and hidden names,
    // because the name becomes part of a file pattern and a path below.
    if (iconName.isEmpty() || iconName.contains(QLatin1Char('/')) || iconName.startsWith(QLatin1Char('.')))
        return out;
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("svgz"),
                                   QStringLiteral("xpm")};
    QStringList filters;
    for (const QString& kind : kinds)
        filters << iconName + QLatin1Char('.') + kind;
    const QString icons = sources.dataHome + QStringLiteral("/icons");
    // Every theme and size is searched: "viewer" finds icons/hicolor/48x48/apps/viewer.png and the
    // scalable viewer.svg alike. Linked folders are not entered.
    QDirIterator it(icons, filters, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir::cleanPath(it.next());
    for (const QString& kind : kinds) {
        const QString pixmap = sources.dataHome + QStringLiteral("/pixmaps/") + iconName + QLatin1Char('.') + kind;
        if (QFileInfo::exists(pixmap))
            out << pixmap;
    }
    // Directory iteration promises no order; sorting makes the result repeatable.
    out.sort();
    return out;
}

namespace {

// The icons an AppImage's own launchers name, in the user's icon folders; not one that a launcher of
// something else names too.
QStringList integrationIconPaths(const InstalledApp& app, const AppSources& sources)
{
    // Works by subtraction: the names from the application's own launchers go into a set, and
    // every other entry then takes its icon name out. If viewer.desktop and editor.desktop both
    // name "viewer", that icon stays.
    QStringList launchers = entriesStarting(app, sources.userApplications(), sources);
    QSet<QString> names;
    for (const QString& path : std::as_const(launchers))
        if (const auto entry = DesktopEntry::read(path))
            names.insert(entry->icon);
    for (const DesktopEntries::File& f : DesktopEntries::files(sources.applicationFolders())) {
        // Own launchers are recognised by path, so both listings must spell paths alike; otherwise
        // a launcher would remove its own icon.
        if (launchers.contains(f.path))
            continue;
        if (const auto entry = DesktopEntry::read(f.path))
            names.remove(entry->icon);
    }
    QStringList out;
    for (const QString& name : std::as_const(names))
        out << iconsOf(name, sources);
    return out;
}

} // namespace

QList<Leftover> integrationIcons(const InstalledApp& app, const AppSources& sources)
{
    QList<Leftover> out;
    for (const QString& path : integrationIconPaths(app, sources)) {
        Leftover l = make(path, Place::launcher);
        l.size = FS::size(path);
        out << l;
    }
    return out;
}

QList<Leftover> integrationOf(const InstalledApp& app, const AppSources& sources)
{
    Search search;
    for (const QString& path : entriesStarting(app, sources.userApplications(), sources))
        search.add(path, Place::launcher);
    for (const QString& path : entriesStarting(app, sources.userAutostart(), sources))
        search.add(path, Place::autostart);
    for (const QString& path : integrationIconPaths(app, sources))
        search.add(path, Place::launcher);
    for (Leftover& l : search.found)
        l.size = FS::size(l.url);
    // Stable, so files of equal size keep the order launchers, autostart entries, icons.
    std::stable_sort(search.found.begin(), search.found.end(),
                     [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return search.found;
}

// The early returns come first: when ownership cannot be told, the answer is an empty list. After
// that, candidates are added from the strongest link, exact names, to the weaker ones, and the
// last loop filters them all.
QList<Leftover> find(const InstalledApp& app, const AppSources& sources, const QList<Other>& others)
{
    const QString id = app.bundleID;
    // A linked AppImage leaves the file it points at in place, and with it whatever that keeps in
    // the home: only what integrates the link itself goes with it.
    if (app.kind == AppKind::appImage && FS::isSymlink(app.url))
        return integrationOf(app, sources);
    if (!usable(id) || FS::isSymlink(app.url))
        return {};
    // Another installed copy (a second AppImage of the same application, a Flatpak beside the
    // package) may share every one of these folders.
    for (const Other& o : others) {
        // One equal id ends the whole search, not just the matching by id, because the name and
        // the launchers would be shared as well.
        if (!o.id.isEmpty() && o.id.compare(id, Qt::CaseInsensitive) == 0)
            return {};
        // Other AppImages are recorded without an id, so a second copy can only be noticed by its
        // name.
        if (app.kind == AppKind::appImage && !o.name.isEmpty() && o.name.compare(app.name, Qt::CaseInsensitive) == 0)
            return {};
    }

    QSet<QString> otherIDs;
    for (const Other& o : others)
        if (!o.id.isEmpty())
            otherIDs.insert(o.id.toLower());

    // A reverse-domain id is specific enough by itself; a plain id and the display name must pass
    // distinctive(). com.acme.Viewer named "Viewer" gives up to four tokens: both words as written
    // and in lower case.
    QStringList tokens;
    if (isReverseDomain(id) || distinctive(id, others))
        tokens << id << id.toLower();
    if (usable(app.name) && app.name != id && distinctive(app.name, others))
        tokens << app.name << app.name.toLower();
    tokens.removeDuplicates();

    Search search;
    // Each base folder is paired with its place, so a match found by any of the three loops below
    // gets the right label and risk.
    const std::pair<QString, Place> bases[] = {{sources.cacheHome, Place::cache},
                                               {sources.configHome, Place::config},
                                               {sources.dataHome, Place::data},
                                               {sources.stateHome, Place::state}};
    for (const QString& token : std::as_const(tokens))
        for (const auto& [base, place] : bases)
            search.add(base + QLatin1Char('/') + token, place);
    if (isReverseDomain(id)) {
        for (const auto& [base, place] : bases) {
            for (const QString& entry : QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
                // The dot after the id matters: "com.acme.Viewer.helper" is taken,
                // "com.acme.Viewer2" is not. Entries that belong to another installed id are
                // passed over.
                if (entry.startsWith(id + QLatin1Char('.')) && !LeftoverFinder::belongsToOther(entry, otherIDs))
                    search.add(base + QLatin1Char('/') + entry, place);
            }
        }
    }
    // Folders named by a reverse-domain id that is not the application's own ("com.pot-app.desktop"
    // for Pot): by a word of it that is one of the application's names and none of another's. A
    // weaker link than the id: offered, never chosen for the user.
    QStringList ownWords;
    for (const QString& n : {app.name, id, app.program.section(QLatin1Char('/'), -1)}) {
        const QString w =
            LinuxInstalled::normalized(AppImages::hasAppImageName(n) ? AppImages::fromFileName(n).name : n);
        // Words under three characters would match by chance. This also drops the empty word left
        // by an application without a program.
        if (w.size() >= 3 && !ownWords.contains(w))
            ownWords << w;
    }
    // For com.acme.Viewer both "Viewer" and the maker "acme" count as taken, in normalized form,
    // so a folder carrying either is left alone.
    QSet<QString> theirWords;
    for (const Other& o : others) {
        theirWords.insert(LinuxInstalled::normalized(o.name));
        theirWords.insert(LinuxInstalled::normalized(o.id.section(QLatin1Char('.'), -1)));
        if (const QString maker = makerOf(o.id); !maker.isEmpty())
            theirWords.insert(LinuxInstalled::normalized(maker));
    }
    QSet<QString> byWord;
    for (const auto& [base, place] : bases) {
        for (const QString& entry : QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (entry.count(QLatin1Char('.')) < 2 || !LeftoverFinder::isPlausibleBundleID(entry) ||
                LeftoverFinder::belongsToOther(entry, otherIDs))
                continue;
            const QStringList words = LinuxInstalled::domainWords(entry);
            const bool mine =
                std::any_of(ownWords.cbegin(), ownWords.cend(), [&](const QString& w) { return words.contains(w); });
            const bool theirs =
                std::any_of(words.cbegin(), words.cend(), [&](const QString& w) { return theirWords.contains(w); });
            const QString path = base + QLatin1Char('/') + entry;
            // A path already found by id or name must stay out of byWord, or it would lose its
            // preselection at the end.
            if (mine && !theirs && !search.has(path)) {
                search.add(path, place);
                byWord.insert(path);
            }
        }
    }
    // The sandbox folder is named by the exact id, so it needs none of the word tests above.
    if (app.kind == AppKind::flatpakUser || app.kind == AppKind::flatpakSystem)
        search.add(sources.home + QStringLiteral("/.var/app/") + id, Place::sandbox);
    if (app.kind == AppKind::snap)
        search.add(sources.home + QStringLiteral("/snap/") + id, Place::sandbox);
    for (const QString& path : entriesStarting(app, sources.userAutostart(), sources))
        search.add(path, Place::autostart);
    // A launcher's program stays where it is: another launcher of it still works and is a row of its own.
    if (app.kind != AppKind::launcher)
        for (const QString& path : entriesStarting(app, sources.userApplications(), sources))
            search.add(path, Place::launcher);
    if (app.kind == AppKind::appImage)
        for (const Leftover& icon : integrationIcons(app, sources))
            search.add(icon.url, Place::launcher);

    QList<Leftover> kept;
    const QSet<QString> removing{id};
    for (Leftover& entry : search.found) {
        // The last gate for every candidate, whichever rule found it. An application called
        // "Autostart" could produce ~/.config/autostart as a token match, and it is dropped here
        // by its last path component. Dropped entries are never measured.
        if (isSharedName(entry.url.section(QLatin1Char('/'), -1)) || SafetyGuard::blockReason(entry.url, removing))
            continue;
        entry.size = FS::size(entry.url);
        // Overrides the preselection from make(): even a cache folder starts unchosen when only a
        // word links it to the application.
        if (byWord.contains(entry.url))
            entry.selected = false;
        kept << entry;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return kept;
}

} // namespace tidora::LinuxRelated
