// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFileScan.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "core/PathSpelling.h"
#include "core/SafetyGuard.h"
#include "features/apps/AppIndex.h"
#include "features/largefiles/LargeFileOwner.h"
#include "platform/CreationDate.h"
#include "platform/FileWalk.h"
#include "platform/LinuxMetadata.h"
#include "platform/LinuxPlaces.h"
#include "platform/LinuxTrash.h"
#include "platform/Packages.h"
#include "platform/TypeDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace tidora::LargeFileScan {

namespace {

using Clock = std::chrono::steady_clock;

// Where a walk starts, and how its paths are spelled for the caller.
struct Root {
    std::string real;
    QString spelled;
};

bool within(std::string_view path, std::string_view folder)
{
    return path.size() >= folder.size() && path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool isAny(std::string_view path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return path == f; });
}

// Where hidden entries are searched: every hidden folder of the home, with whatever hidden lies
// inside, and the applications' folders wherever the XDG variables put them in the home; never the
// folders the safety guard forbids there (Trash folders, Tidora's own data, keys).
struct AppDataFolders {
    std::string home;
    std::vector<std::string> roots;
    std::vector<std::string> forbidden;
};

// ".Trash" or ".Trash-<uid>": a Trash folder of a volume, wherever it lies.
bool isTrashName(std::string_view name)
{
    if (name == ".Trash" || name == ".Trashes")
        return true;
    if (name.substr(0, 7) != ".Trash-" || name.size() == 7)
        return false;
    return std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class Finder : public WalkVisitor {
public:
    Finder(qint64 min, Clock::time_point deadline, std::vector<std::string> walked, AppDataFolders appData)
        : m_min(min), m_deadline(deadline), m_walked(std::move(walked)), m_appData(std::move(appData))
    {
    }

    bool visit(const WalkEntry& e) override
    {
        if (e.name.empty())
            return false;
        if (e.type == DT_DIR) {
            const std::string path = e.path();
            if (!admitted(e) || isTrashName(e.name) || isAny(path, m_appData.forbidden))
                return false;
            if (Packages::isPackageName(e.name))
                return false;
            return searching() || walked(path);
        }
        if (e.type != DT_REG || !e.st || e.st->st_size < m_min)
            return true;
        if (!admitted(e))
            return true;
        if (!searching() && !walked(e.folder))
            return true;
        std::string path = e.path();
        const QByteArray raw = QByteArray::fromRawData(path.data(), qsizetype(path.size()));
        // A name that is not valid UTF-8 would come back as another path: never offer it.
        if (QString::fromUtf8(raw).toUtf8() != raw)
            return true;
        std::lock_guard guard(m_lock);
        m_found.push_back(std::move(path));
        return true;
    }

    std::vector<std::string> take() { return std::move(m_found); }

private:
    // A hidden entry is admitted as a folder directly in the home, or anywhere inside such a folder
    // or an application-data folder; elsewhere hidden entries stay out.
    bool admitted(const WalkEntry& e) const
    {
        if (e.name.front() != '.')
            return true;
        const std::string_view home = m_appData.home;
        if (e.folder == home)
            return e.type == DT_DIR;
        if (within(e.folder, home) && e.folder.size() > home.size() + 1 && e.folder[home.size() + 1] == '.')
            return true;
        return std::any_of(m_appData.roots.begin(), m_appData.roots.end(),
                           [&](const std::string& root) { return within(e.folder, root); });
    }
    bool searching() const { return Clock::now() < m_deadline; }
    bool walked(std::string_view path) const
    {
        return std::any_of(m_walked.begin(), m_walked.end(), [&](const std::string& w) { return within(path, w); });
    }

    const qint64 m_min;
    const Clock::time_point m_deadline;
    const std::vector<std::string> m_walked;
    const AppDataFolders m_appData;
    std::mutex m_lock;
    std::vector<std::string> m_found;
};

// The guard's forbidden places inside the home's hidden folders, and the Trash and Tidora's data
// wherever they lie: what the large-file list never shows.
QStringList hiddenForbidden(const QString& home)
{
    QStringList out;
    for (const QString& zone : SafetyGuard::forbiddenZones(home)) {
        const QString below = zone.mid(home.size() + 1);
        if (zone.startsWith(home + QLatin1Char('/')) && below.startsWith(QLatin1Char('.')))
            out << zone;
    }
    out << QDir::cleanPath(LinuxTrash::homeTrash()) << QDir::cleanPath(AppPaths::dataDir());
    out.removeDuplicates();
    return out;
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString extensionOf(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

QStringList find(const QString& home, qint64 min, const SearchOptions& options)
{
    const QString spelled = QDir::cleanPath(home);
    const QString real = QFileInfo(spelled).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir())
        return {};
    // The home is walked where it leads (a walk never starts through a link) and its paths are
    // spelled back under the home as given, so the Library test, the owner and the removal after a
    // clean-up all see the paths the rest of the program uses.
    std::vector<Root> roots{{native(real), spelled}};
    std::vector<std::string> walked;
    const LinuxPlaces places = LinuxPlaces::read(spelled);
    for (const LinuxPlaces::UserDir dir : kWalkFolders) {
        const QString link = places.userDir(dir);
        const bool inHome = link.startsWith(spelled + QLatin1Char('/'));
        const QString target = FS::isSymlink(link) || !inHome ? QFileInfo(link).canonicalFilePath() : QString();
        if (target.isEmpty() || !QFileInfo(target).isDir()) {
            if (inHome)
                walked.push_back(roots.front().real + native(link.mid(spelled.size())));
            continue;
        }
        // A folder kept elsewhere is walked there, once, and never a folder around the home.
        const std::string t = native(target);
        const bool overlaps = std::any_of(roots.begin(), roots.end(),
                                          [&](const Root& r) { return within(t, r.real) || within(r.real, t); });
        if (!overlaps) {
            roots.push_back({t, link});
            walked.push_back(t);
        }
    }

    // Paths of the home's own folders, as the walk meets them (under the home where it leads).
    const auto inside = [&](const QString& folder) -> std::optional<std::string> {
        if (!folder.startsWith(spelled + QLatin1Char('/')))
            return std::nullopt;
        return roots.front().real + native(folder.mid(spelled.size()));
    };
    AppDataFolders appData;
    appData.home = roots.front().real;
    for (const QString& folder : places.appDataRoots())
        if (const auto path = inside(folder))
            appData.roots.push_back(*path);
    for (const QString& folder : hiddenForbidden(spelled))
        if (const auto path = inside(folder))
            appData.forbidden.push_back(*path);
    Finder finder(min, Clock::now() + options.limit, walked, std::move(appData));
    std::vector<std::string> starts;
    for (const Root& r : roots)
        starts.push_back(r.real);
    FileWalk::Options walk;
    walk.reader = options.reader;
    walk.pool = Background::workPool();
    FileWalk::run(starts, &finder, walk);

    PathSpelling spelling;
    for (const Root& r : roots)
        spelling.add(QFile::decodeName(QByteArray::fromStdString(r.real)), r.spelled);
    QStringList out;
    for (const std::string& path : finder.take())
        out << spelling.spell(QString::fromUtf8(path.data(), qsizetype(path.size())));
    out.sort();
    return out;
}

bool isExcluded(const QString& path, const QString& homeTrash)
{
    static const QStringList markers{
        QStringLiteral(".app/"),
        QStringLiteral(".photoslibrary/"),
        QStringLiteral(".fcpbundle/"),
        QStringLiteral(".musiclibrary/"),
        QStringLiteral(".tvlibrary/"),
        QStringLiteral(".imovielibrary/"),
        QStringLiteral(".logicx/"),
        QStringLiteral("/Library/Mobile Documents/"),
        QStringLiteral("/Library/CloudStorage/"),
        QStringLiteral("/.Trash/"),
        QStringLiteral("/Dropbox/"),
        QStringLiteral("/Google Drive/"),
        QStringLiteral("/OneDrive/"),
        QStringLiteral("/구글 드라이브/"),
    };
    if (std::any_of(markers.begin(), markers.end(), [&](const QString& m) { return path.contains(m); }))
        return true;
    // Every volume's Trash folder, ".Trash-<uid>", wherever it lies.
    for (const QStringView part : QStringView(path).split(QLatin1Char('/')))
        if (part.startsWith(QLatin1String(".Trash")) && isTrashName(QFile::encodeName(part.toString()).toStdString()))
            return true;
    // The freedesktop home Trash need not be hidden ($XDG_DATA_HOME may lie anywhere).
    return !homeTrash.isEmpty() && path.startsWith(homeTrash + QLatin1Char('/'));
}

std::optional<LargeFile> make(const QString& path, qint64 min, const Context& context)
{
    if (isExcluded(path, context.homeTrash) ||
        std::any_of(context.forbidden.begin(), context.forbidden.end(),
                    [&](const QString& zone) { return path.startsWith(zone + QLatin1Char('/')); }))
        return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::nullopt;
    if (FS::liesInCloud(path, context.cloud) || FS::insidePackage(path))
        return std::nullopt;
    LargeFile file;
    file.url = path;
    file.size = FS::size(path);
    if (file.size < min)
        return std::nullopt;
    // Upper-cased as the interface language does it (Turkish "img" is "İMG").
    file.kind = TypeDescription::of(path, context.locale).value_or(context.locale.toUpper(extensionOf(path)));

    const QString library = context.home + QStringLiteral("/Library");
    // An application's data in the hidden folders of a Linux home is told as the Library's is.
    const auto appData = context.places ? context.places->appDataOf(path) : std::nullopt;
    // Plain prefix tests, so a sibling such as "~/Library Old" counts as inside the Library.
    if (path.startsWith(library + QStringLiteral("/Caches")) || path.startsWith(library + QStringLiteral("/Logs")))
        file.risk = Risk::check;
    else if (path.startsWith(library))
        file.risk = Risk::danger;
    else if (appData)
        file.risk = appData->cache ? Risk::check : Risk::danger;
    else
        file.risk = Risk::check;

    file.created = CreationDate::of(path);
    if (context.metadata) {
        file.added = context.metadata->dateAdded(path);
        file.lastUsed = context.metadata->lastUsed(path);
    }
    static const AppIndex none;
    if (path.startsWith(library))
        file.owner = LargeFileOwner::of(path, context.home, context.apps ? *context.apps : none);
    else if (appData)
        file.owner = LargeFileOwner::ofAppData(appData->owner, context.apps ? *context.apps : none);
    return file;
}

Context contextFor(const QString& home, const AppIndex& apps)
{
    Context context;
    context.home = QDir::cleanPath(home);
    context.homeTrash = QDir::cleanPath(LinuxTrash::homeTrash());
    context.forbidden = hiddenForbidden(context.home);
    context.apps = &apps;
    context.metadata = &LinuxMetadata::instance();
    context.locale = LocState::locale();
    context.places = LinuxPlaces::read(context.home);
    context.cloud = CloudFolders::read();
    return context;
}

QList<LargeFile> scan(const QString& home, qint64 min, const QList<InstalledApp>& apps)
{
    const AppIndex index(apps);
    const Context context = contextFor(home, index);
    // One pass found each path once: the search's and the walk's finds need no merging.
    QList<LargeFile> files;
    for (const QString& path : find(context.home, min))
        if (auto file = make(path, min, context))
            files << *file;
    return files;
}

} // namespace tidora::LargeFileScan
