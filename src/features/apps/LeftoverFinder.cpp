// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LeftoverFinder.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Graphemes.h"
#include "core/Localization.h"
#include "core/SafetyGuard.h"
#include "features/apps/AppScan.h"
#include "features/apps/LinuxRelated.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/BundleInfo.h"
#include "platform/FileWalk.h"
#include "platform/LinuxTrash.h"
#include "platform/Packages.h"
#include "platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace tidora::LeftoverFinder {

namespace {

// The places' kinds: label, risk and whether they come chosen.
enum class Kind {
    cache,
    support,
    logs,
    preferences,
    container,
    savedState,
    cookies,
    webData,
    scripts,
    groupContainer,
    launchItem,
    byHost
};

// The switch has no default, so a compiler can warn when a new kind has no label; a value outside
// the enum gets an empty text.
QString label(Kind kind)
{
    switch (kind) {
    case Kind::cache:
        return L("캐시");
    case Kind::support:
        return L("앱 지원 파일");
    case Kind::logs:
        return L("로그");
    case Kind::preferences:
        return L("환경설정");
    case Kind::container:
        return L("앱 데이터 보관함");
    case Kind::savedState:
        return L("저장된 창 상태");
    case Kind::cookies:
        return L("웹 쿠키");
    case Kind::webData:
        return L("웹 데이터");
    case Kind::scripts:
        return L("앱 스크립트");
    case Kind::groupContainer:
        return L("공유 데이터 보관함");
    case Kind::launchItem:
        return L("로그인 시 자동 실행");
    case Kind::byHost:
        return L("환경설정 (이 Mac 전용)");
    }
    return {};
}

// The grade also decides the first choice: Search::add() chooses an entry only when it is
// Risk::safe, so support files and both sorts of container start unchosen. A new kind falls to the
// default and starts chosen, so one that may hold the user's own data must be listed here.
Risk riskOf(Kind kind)
{
    switch (kind) {
    case Kind::support:
    case Kind::container:
    case Kind::groupContainer:
        return Risk::check;
    default:
        return Risk::safe;
    }
}

// An entry whose name is one of these is a Library folder itself, reached through a name token.
const QSet<QString>& libraryFolderNames()
{
    // find() compares the last part of each path with this set, case included. An application
    // named "WebKit" would yield the token path Caches/WebKit, which is dropped for that reason.
    static const QSet<QString> names{QStringLiteral("Caches"),
                                     QStringLiteral("Application Support"),
                                     QStringLiteral("Logs"),
                                     QStringLiteral("Preferences"),
                                     QStringLiteral("Containers"),
                                     QStringLiteral("Group Containers"),
                                     QStringLiteral("LaunchAgents"),
                                     QStringLiteral("LaunchDaemons"),
                                     QStringLiteral("PrivilegedHelperTools"),
                                     QStringLiteral("HTTPStorages"),
                                     QStringLiteral("WebKit"),
                                     QStringLiteral("Application Scripts"),
                                     QStringLiteral("Saved Application State")};
    return names;
}

// The vendor of an identifier: its first two parts, lower case.
QString vendorOf(const QString& id)
{
    // "com.Acme.Editor" gives "com.acme". Empty parts are skipped, and an identifier of a single
    // part is its own vendor.
    const QStringList parts = id.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.mid(0, 2).join(QLatin1Char('.'));
}

// The dot after the identifier keeps "com.acme.edit" from claiming "com.acme.editor", while
// "com.acme.edit.helper" still matches. Case counts.
bool namedFor(const QString& name, const QString& bid)
{
    return name == bid || name.startsWith(bid + QLatin1Char('.'));
}

// group.<bid>, or <10-character team prefix>.<bid>.
bool namesSharedContainer(const QString& name, const QString& bid)
{
    if (name == QStringLiteral("group.") + bid)
        return true;
    // Only the length of the prefix is checked, not its characters: in "ABCDE12345.com.acme.edit"
    // the first dot is at index 10 and the rest must equal the identifier exactly, so a longer
    // name does not match.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot == 10 && name.mid(dot + 1) == bid;
}

QString resolved(const QString& path)
{
    // canonicalFilePath() is empty when the path does not exist. The cleaned path then stands in,
    // so that two missing files do not compare equal as empty texts.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(path) : real;
}

// Every application bundle in the folders and their plain sub-folders at any depth, with its
// identifier. The inside of a package is not searched: a copy lies beside other applications, not
// within one, and skipping them keeps the walk to the folders themselves.
class BundleSearch : public WalkVisitor {
public:
    // Returning false keeps the walk out of a package, whatever its suffix, but only those ending
    // in "app" with a non-empty identifier are recorded. Visits may come from several threads of
    // the pool, so the list is touched only under the lock.
    bool visit(const WalkEntry& e) override
    {
        if (e.type != DT_DIR || !Packages::isPackageName(e.name))
            return true;
        const QString path = QString::fromUtf8(e.path());
        if (QFileInfo(path).suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) == 0) {
            if (const auto id = BundleInfo::identifier(path); id && !id->isEmpty()) {
                // Taken after the identifier has been read, so threads wait for each other only
                // during the append and not during file access.
                std::lock_guard guard(m_lock);
                m_found.append({path, *id});
            }
        }
        return false;
    }

    QList<std::pair<QString, QString>> found()
    {
        std::lock_guard guard(m_lock);
        return m_found;
    }

private:
    std::mutex m_lock;
    QList<std::pair<QString, QString>> m_found;
};

// Path and identifier of every application bundle below `folders`.
QList<std::pair<QString, QString>> bundlesIn(const QStringList& folders)
{
    // Folders are resolved and missing ones dropped before they are compared, so two spellings of
    // one folder, say through a link, reach FS::outermost as the same text.
    QStringList real;
    for (const QString& folder : folders) {
        const QString r = QFileInfo(folder).canonicalFilePath();
        if (!r.isEmpty() && QFileInfo(r).isDir())
            real << r;
    }
    std::vector<std::string> roots;
    for (const QString& r : FS::outermost(real))
        roots.push_back(QFile::encodeName(r).toStdString());
    // The visitor lives on this stack and its list is read right after the run, so the walk must
    // be over when FileWalk::run() returns.
    BundleSearch search;
    FileWalk::Options options;
    options.pool = Background::workPool();
    FileWalk::run(roots, &search, options);
    return search.found();
}

// Every call walks the folders anew and reads each bundle's identifier. The walk gives no fixed
// order, hence the sort.
QStringList bundlesWithID(const QString& bid, const QStringList& folders)
{
    QStringList out;
    for (const auto& [path, id] : bundlesIn(folders))
        if (id.compare(bid, Qt::CaseInsensitive) == 0)
            out << path;
    out.sort();
    return out;
}

// One search: the entries found so far and the paths already reported.
class Search {
public:
    // A path is reported once, under the kind that reached it first; paths that do not exist are
    // ignored. The size is left to find(), which measures only what it keeps.
    void add(const QString& path, Kind kind)
    {
        struct stat st {};
        // A dangling link counts: it is still something the application left.
        if (reported.contains(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return;
        reported.insert(path);
        Leftover entry;
        entry.url = path;
        entry.kind = label(kind);
        entry.risk = riskOf(kind);
        entry.selected = entry.risk == Risk::safe;
        found << entry;
    }

    QSet<QString> reported;
    QList<Leftover> found;
};

} // namespace

Places Places::current()
{
    // The values follow the order of the fields in Places. The lookup of offline volumes is handed
    // over as a function, so it costs nothing until find() calls it.
    return {QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library")),
            QStringLiteral("/Library"),
            AppScan::defaultRoots(),
            &OrphanStore::appsOnOfflineVolumes,
            AppSources::current(),
            LocState::locale().name()};
}

bool inTrash(const QString& path)
{
    // A plain text test: it matches "/.Trash/" and "/.Trash-1000/" at any depth, without asking
    // which volume the path is on.
    if (path.contains(QLatin1String("/.Trash")))
        return true;
    // The home Trash is given both as written and resolved, because callers pass resolved paths
    // from the walk as well as others.
    const QSet<QString> home{LinuxTrash::homeTrash(), QString::fromUtf8(LinuxTrash::resolvedHomeTrash())};
    return FS::isInside(path, home);
}

// find() joins the identifier to Library paths, so it must not be empty or hold a slash or an
// empty part. "com.acme" passes; "com", "com..acme" and "../x.y" do not.
bool isPlausibleBundleID(const QString& bid)
{
    // Anchored at the very end: a trailing line break must not pass as the end of the text.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9][A-Za-z0-9\\-_]*(\\.[A-Za-z0-9][A-Za-z0-9\\-_]*)+")));
    return pattern.match(bid).hasMatch();
}

QStringList otherCopies(const InstalledApp& app, const QStringList& appFolders)
{
    // Both sides are resolved, so an application reached through a link is not counted as its own
    // copy. A single path left in the result makes find() return nothing.
    const QString self = resolved(app.url);
    QStringList copies;
    for (const QString& path : bundlesWithID(app.bundleID, appFolders)) {
        if (resolved(path) == self || inTrash(path) || !QFileInfo::exists(path))
            continue;
        copies << path;
    }
    return copies;
}

QSet<QString> identifiersIn(const QStringList& appFolders)
{
    QSet<QString> ids;
    for (const auto& [path, id] : bundlesIn(appFolders))
        if (!inTrash(path))
            ids.insert(id.toLower());
    return ids;
}

QList<OtherApp> otherApps(const InstalledApp& app, const QStringList& appFolders)
{
    // The application itself has to be left out: otherwise find() would hold its identifier among
    // the others' and pass over the very entries named for it.
    const QString self = QDir::cleanPath(app.url);
    QList<OtherApp> others;
    for (const QString& candidate : AppScan::candidates(appFolders)) {
        if (QDir::cleanPath(candidate) == self || !QFileInfo(candidate).isDir())
            continue;
        const auto id = BundleInfo::identifier(candidate);
        if (!id || id->isEmpty())
            continue;
        const QString file = QFileInfo(candidate).fileName();
        // Cut at the last dot, so "Edit 2.1.app" gives "Edit 2.1".
        others << OtherApp{file.left(file.lastIndexOf(QLatin1Char('.'))), *id};
    }
    return others;
}

// The first key that yields a program decides: a "Program" outside the bundle is not overruled by
// arguments pointing inside. An unreadable list, or one naming no program, gives false.
bool launchItemPointsInside(const QString& plistPath, const InstalledApp& app)
{
    const auto dict = Plist::readDict(plistPath);
    if (!dict)
        return false;
    std::optional<QString> program = Plist::text(*dict, QStringLiteral("Program"));
    if (!program) {
        const auto arguments = Plist::texts(*dict, QStringLiteral("ProgramArguments"));
        if (arguments && !arguments->isEmpty())
            program = arguments->first();
    }
    if (!program)
        program = Plist::text(*dict, QStringLiteral("BundleProgram"));
    // The added slash keeps "/Applications/Edit.app" from matching "/Applications/Edit.app2/tool".
    // The texts are compared as they stand, with links unresolved.
    return program && program->startsWith(app.url + QLatin1Char('/'));
}

// First come the checks that forbid any answer, then what other applications own is gathered, then
// each place is tried through Search, and last the hits are filtered, measured and sorted. An
// empty list can therefore mean "refused" as well as "nothing there".
QList<Leftover> find(const InstalledApp& app, const Places& places)
{
    if (app.kind != AppKind::bundle) {
        // Programs are found where the scan that listed the application found them.
        AppSources linux = places.linux;
        // Done on a copy because `places` is const; the same copy then serves both calls, so they
        // work from the same sources.
        linux.askLoginShell();
        return LinuxRelated::find(app, linux, LinuxRelated::others(app, linux, places.language));
    }
    const QString bid = app.bundleID;
    // The order matters for cost: the walk for other copies runs only once the two cheap tests
    // have passed.
    if (!isPlausibleBundleID(bid) || FS::isSymlink(app.url) || !otherCopies(app, places.appFolders).isEmpty())
        return {};
    if (places.offlineApps) {
        const auto offline = places.offlineApps();
        // An unknown answer (no value) does not stop the search; only a known registration does.
        if (offline && offline->contains(bid.toLower()))
            return {};
    }

    const QList<OtherApp> others = otherApps(app, places.appFolders);
    QSet<QString> otherIDs;
    const QString vendor = vendorOf(bid);
    // One other application with the same first two parts is enough: "com.acme.notes" beside
    // "com.acme.edit" rules out all group containers below, since the vendor's applications may
    // share them.
    bool vendorShared = false;
    const QString name = app.name.toLower();
    // A display name is weaker evidence than an identifier, so short names and Apple's own
    // applications are searched by identifier only.
    bool useName = Graphemes::count(app.name) >= 4 && !bid.startsWith(QLatin1String("com.apple."));
    for (const OtherApp& other : others) {
        otherIDs.insert(other.bid.toLower());
        vendorShared = vendorShared || vendorOf(other.bid) == vendor;
        const QString otherName = other.name.toLower();
        // Either name beginning with the other makes the name ambiguous: with "Edit" and "Edit
        // Pro" both installed, neither is searched by name.
        if (otherName.startsWith(name) || name.startsWith(otherName))
            useName = false;
    }
    // Both tests are needed: with "com.acme.edit.pro" installed too, an entry
    // "com.acme.edit.pro.agent" is named for "com.acme.edit" but belongs to the other application.
    const auto ownedName = [&](const QString& entry) {
        return namedFor(entry, bid) && !belongsToOther(entry, otherIDs);
    };

    Search search;
    const QString user = places.userLibrary + QLatin1Char('/');
    const QString system = places.systemLibrary + QLatin1Char('/');
    // The user's Library goes first, which fixes the order of equal sizes in the result. In the
    // computer's Library only the identifier is used, never the name.
    for (const QString& library : {user, system}) {
        QStringList tokens{bid};
        if (library == user && useName)
            tokens << app.name;
        for (const QString& token : tokens) {
            search.add(library + QStringLiteral("Caches/") + token, Kind::cache);
            search.add(library + QStringLiteral("Application Support/") + token, Kind::support);
            search.add(library + QStringLiteral("Logs/") + token, Kind::logs);
        }
        search.add(library + QStringLiteral("Preferences/") + bid + QStringLiteral(".plist"), Kind::preferences);
    }

    search.add(user + QStringLiteral("Containers/") + bid, Kind::container);
    // The exact name was added above; this loop finds companions such as "com.acme.edit.share",
    // unless they belong to another installed application.
    for (const QString& entry : AppScan::visibleEntries(user + QStringLiteral("Containers")))
        if (entry.startsWith(bid + QLatin1Char('.')) && !belongsToOther(entry, otherIDs))
            search.add(user + QStringLiteral("Containers/") + entry, Kind::container);
    search.add(user + QStringLiteral("Saved Application State/") + bid + QStringLiteral(".savedState"),
               Kind::savedState);
    search.add(user + QStringLiteral("HTTPStorages/") + bid, Kind::cookies);
    search.add(user + QStringLiteral("HTTPStorages/") + bid + QStringLiteral(".binarycookies"), Kind::cookies);
    search.add(user + QStringLiteral("WebKit/") + bid, Kind::webData);
    for (const QString& entry : AppScan::visibleEntries(user + QStringLiteral("Application Scripts")))
        if (ownedName(entry))
            search.add(user + QStringLiteral("Application Scripts/") + entry, Kind::scripts);

    if (!vendorShared) {
        const QString folder = user + QStringLiteral("Group Containers/");
        for (const QString& entry : AppScan::visibleEntries(folder)) {
            if (!namesSharedContainer(entry, bid))
                continue;
            const auto creator = OrphanStore::containerCreator(folder + entry);
            // A container is left alone only when its recorded creator is known, is not this
            // application and belongs to another installed one.
            if (!creator || creator->compare(bid, Qt::CaseInsensitive) == 0 || !belongsToOther(*creator, otherIDs))
                search.add(folder + entry, Kind::groupContainer);
        }
    }

    const QStringList launchFolders{user + QStringLiteral("LaunchAgents/"), system + QStringLiteral("LaunchAgents/"),
                                    system + QStringLiteral("LaunchDaemons/")};
    for (const QString& folder : launchFolders) {
        for (const QString& entry : AppScan::visibleEntries(folder)) {
            if (!entry.endsWith(QLatin1String(".plist")))
                continue;
            const QString path = folder + entry;
            // chopped(6) removes ".plist", so the bare name is tested. An item with an unrelated
            // name still counts when it starts a program inside the bundle.
            if (ownedName(entry.chopped(6)) || launchItemPointsInside(path, app))
                search.add(path, Kind::launchItem);
        }
    }
    for (const QString& entry : AppScan::visibleEntries(system + QStringLiteral("PrivilegedHelperTools")))
        if (ownedName(entry))
            search.add(system + QStringLiteral("PrivilegedHelperTools/") + entry, Kind::launchItem);
    // Per-host preferences named for another installed application are passed over like the others.
    for (const QString& entry : AppScan::visibleEntries(user + QStringLiteral("Preferences/ByHost")))
        if (entry.startsWith(bid + QLatin1Char('.')) && !belongsToOther(entry, otherIDs))
            search.add(user + QStringLiteral("Preferences/ByHost/") + entry, Kind::byHost);

    QList<Leftover> kept;
    // The guard is told which identifier is being removed; an entry for which it gives a reason is
    // dropped.
    const QSet<QString> removing{bid};
    for (Leftover& entry : search.found) {
        if (libraryFolderNames().contains(entry.url.section(QLatin1Char('/'), -1)) ||
            SafetyGuard::blockReason(entry.url, removing))
            continue;
        // Measured only after the filters, so dropped entries cost nothing, and before the sort,
        // which needs it.
        entry.size = FS::size(entry.url);
        kept << entry;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return kept;
}

bool belongsToOther(const QString& name, const QSet<QString>& ids)
{
    const QString lower = name.toLower();
    if (ids.contains(lower))
        return true;
    // Tries the text before each dot: "com.acme.edit.helper" checks "com", "com.acme" and
    // "com.acme.edit". Cutting only at dots keeps "com.acme.editor" apart from "com.acme.edit".
    // The ids must already be lower case.
    for (qsizetype dot = lower.indexOf(QLatin1Char('.')); dot >= 0; dot = lower.indexOf(QLatin1Char('.'), dot + 1))
        if (ids.contains(lower.left(dot)))
            return true;
    return false;
}

} // namespace tidora::LeftoverFinder
