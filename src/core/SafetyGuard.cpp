#include "core/SafetyGuard.h"

#include "core/AppPaths.h"
#include "platform/BundleInfo.h"
#include "platform/LinuxTrash.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcGuard, "tidora.guard")

namespace tidora::SafetyGuard {

namespace {

QString resolved(const char* raw)
{
    char* r = ::realpath(raw, nullptr);
    if (!r)
        return {};
    const QString out = QFile::decodeName(r);
    free(r);
    return out;
}

// Resolves the links of the longest part of `dir` that exists and keeps the rest as written.
QString resolveExisting(const QString& dir)
{
    QString head = dir;
    QString tail;
    for (;;) {
        const QString real = resolved(QFile::encodeName(head).constData());
        if (!real.isEmpty())
            return QDir::cleanPath(real + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return dir;
        tail.prepend(head.mid(slash));
        head.truncate(slash);
    }
}

QStringList componentsOf(const QString& p)
{
    QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (p.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

bool isInsideOrAt(const QString& p, const QString& folder)
{
    return p == folder || p.startsWith(folder + QLatin1Char('/'));
}

QString homePath()
{
    return QDir::cleanPath(resolveExisting(AppPaths::home()));
}

// A ".." step walks up through whatever link precedes it in the kernel but disappears when the text
// is cleaned, so the two would judge different items: such a path is refused outright.
bool hasParentStep(const QString& raw)
{
    return raw == QLatin1String("..") || raw.startsWith(QLatin1String("../")) || raw.contains(QLatin1String("/../")) ||
           raw.endsWith(QLatin1String("/.."));
}

// Any Trash folder of any volume: .Trash, .Trash-<uid> and macOS's .Trashes.
std::optional<QString> trashComponent(const QStringList& parts)
{
    QString prefix;
    for (const QString& c : parts) {
        if (c == QLatin1String("/"))
            prefix = c;
        else
            prefix = prefix.endsWith(QLatin1Char('/')) ? QString(prefix + c) : QString(prefix + QLatin1Char('/') + c);
        if (c == QLatin1String(".Trash") || c == QLatin1String(".Trashes"))
            return prefix;
        if (c.startsWith(QLatin1String(".Trash-"))) {
            bool digits = false;
            c.mid(7).toUInt(&digits);
            if (digits)
                return prefix;
        }
    }
    return std::nullopt;
}

const QStringList& templateCategoryFolders()
{
    static const QStringList names{QStringLiteral("Titles.localized"), QStringLiteral("Effects.localized"),
                                   QStringLiteral("Generators.localized"), QStringLiteral("Transitions.localized"),
                                   QStringLiteral("Compositions.localized")};
    return names;
}

const QStringList& libraryPackageExtensions()
{
    static const QStringList exts{QStringLiteral("photoslibrary"), QStringLiteral("photolibrary"),
                                  QStringLiteral("musiclibrary"),  QStringLiteral("tvlibrary"),
                                  QStringLiteral("aplibrary"),     QStringLiteral("migratedphotolibrary"),
                                  QStringLiteral("keychain"),      QStringLiteral("keychain-db"),
                                  QStringLiteral("sparsebundle"),  QStringLiteral("backupbundle")};
    return exts;
}

QStringList prefixed(const QString& home, const char* const* rels, std::size_t count)
{
    QStringList out;
    for (std::size_t i = 0; i < count; ++i)
        out << home + QLatin1String(rels[i]);
    return out;
}

} // namespace

QString normalized(const QString& path)
{
    const QString p = QDir::cleanPath(path);
    if (!p.startsWith(QLatin1Char('/')) || p == QLatin1String("/"))
        return p;
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash == 0 ? QStringLiteral("/") : resolveExisting(p.left(slash));
    QString out = parent == QLatin1String("/") ? p.mid(slash) : parent + p.mid(slash);
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QStringList protectedFolders(const QString& h)
{
    QStringList list{QStringLiteral("/"),
                     QStringLiteral("/Applications"),
                     QStringLiteral("/Applications/Utilities"),
                     QStringLiteral("/Library"),
                     QStringLiteral("/System"),
                     QStringLiteral("/Users"),
                     QStringLiteral("/Users/Shared"),
                     QStringLiteral("/Volumes"),
                     QStringLiteral("/private"),
                     QStringLiteral("/usr"),
                     QStringLiteral("/bin"),
                     QStringLiteral("/sbin"),
                     QStringLiteral("/opt"),
                     QStringLiteral("/cores"),
                     h};
    static const char* const names[] = {"/Applications", "/Desktop", "/Documents", "/Downloads",
                                        "/Library",      "/Movies",  "/Music",     "/Pictures",
                                        "/Public",       "/Sites",   "/Developer", "/Creative Cloud Files"};
    static const char* const rels[] = {"/Library/Application Support",
                                       "/Library/Caches",
                                       "/Library/Containers",
                                       "/Library/Group Containers",
                                       "/Library/Preferences",
                                       "/Library/Logs",
                                       "/Library/LaunchAgents",
                                       "/Library/Developer",
                                       "/Library/Developer/Xcode",
                                       "/Library/Developer/CoreSimulator",
                                       "/Library/Developer/CoreSimulator/Devices",
                                       "/Library/Application Support/MobileSync",
                                       "/Library/Application Support/MobileSync/Backup",
                                       "/Movies/Motion Templates.localized",
                                       "/Music/Music",
                                       "/Pictures/Photo Booth Library"};
    static const char* const tools[] = {"/.npm", "/.gradle", "/.cargo", "/go", "/.m2", "/.cocoapods"};
    list << prefixed(h, names, std::size(names)) << prefixed(h, rels, std::size(rels))
         << prefixed(h, tools, std::size(tools));
    list << QStringLiteral("/Library/Application Support/Final Cut Pro")
         << QStringLiteral("/Library/Application Support/Final Cut Pro/Templates.localized")
         << QStringLiteral("/Library/Application Support/Adobe")
         << QStringLiteral("/Library/Application Support/Adobe/Common")
         << QStringLiteral("/Library/Application Support/Adobe/Common/Plug-ins") << QStringLiteral("/Library/Plug-Ins")
         << QStringLiteral("/Library/Plug-Ins/FxPlug") << QStringLiteral("/Library/Audio/Plug-Ins")
         << QStringLiteral("/Library/Audio/Plug-Ins/Components") << QStringLiteral("/Library/Audio/Plug-Ins/VST")
         << QStringLiteral("/Library/Audio/Plug-Ins/VST3") << QStringLiteral("/Library/Audio/Plug-Ins/HAL");
    return list;
}

QStringList forbiddenZones(const QString& h)
{
    QStringList list{QStringLiteral("/System"),
                     QStringLiteral("/usr"),
                     QStringLiteral("/bin"),
                     QStringLiteral("/sbin"),
                     QStringLiteral("/private"),
                     QStringLiteral("/cores"),
                     QStringLiteral("/opt"),
                     QStringLiteral("/Library/Apple"),
                     QStringLiteral("/Library/Keychains"),
                     QStringLiteral("/Library/Security"),
                     QStringLiteral("/Library/SystemExtensions"),
                     QStringLiteral("/Library/StagedExtensions"),
                     QStringLiteral("/Library/CoreServices"),
                     QStringLiteral("/Library/Updates"),
                     QStringLiteral("/Library/Filesystems"),
                     QStringLiteral("/Library/DriverExtensions"),
                     QStringLiteral("/Library/Extensions"),
                     QStringLiteral("/Library/Frameworks")};
    static const char* const suffixes[] = {"/.Trash",
                                           "/.ssh",
                                           "/.gnupg",
                                           "/Library/Keychains",
                                           "/Library/Mobile Documents",
                                           "/Library/CloudStorage",
                                           "/Library/Mail",
                                           "/Library/Messages",
                                           "/Library/Accounts",
                                           "/Library/Safari",
                                           "/Library/Cookies",
                                           "/Library/Calendars",
                                           "/Library/Reminders",
                                           "/Library/Photos",
                                           "/Library/Passes",
                                           "/Library/IdentityServices",
                                           "/Library/Sharing",
                                           "/Library/Application Support/AddressBook",
                                           "/Library/Application Support/Tidora",
                                           "/Library/Application Support/com.apple.TCC",
                                           "/Library/Application Support/Knowledge",
                                           "/Library/Biome",
                                           "/Library/Trial",
                                           "/Library/FileProvider",
                                           "/Library/Fonts",
                                           "/Library/Keyboard Layouts",
                                           "/Library/Input Methods"};
    list << prefixed(h, suffixes, std::size(suffixes)) << QStringLiteral("/Users/Shared/adi");
    // On Linux the Trash and Tidora's own data (the history) live under $XDG_DATA_HOME.
    list << normalized(LinuxTrash::homeTrash()) << normalized(AppPaths::dataDir());
    return list;
}

QStringList appleCacheExceptions(const QString& h)
{
    const QString lib = h + QStringLiteral("/Library");
    return {lib + QStringLiteral("/Caches/com.apple.Safari"),
            lib + QStringLiteral("/Containers/com.apple.Safari/Data/Library/Caches"),
            lib + QStringLiteral("/Containers/com.apple.mail/Data/Library/Caches"),
            lib + QStringLiteral("/Containers/com.apple.mail/Data/Library/Mail Downloads")};
}

const QSet<QString>& standardLibraryFolders()
{
    static const QSet<QString> names = [] {
        const char* const list[] = {"Accessibility",
                                    "Accounts",
                                    "Application Scripts",
                                    "Application Support",
                                    "Assistants",
                                    "Assistant",
                                    "Audio",
                                    "Autosave Information",
                                    "Biome",
                                    "Caches",
                                    "Calendars",
                                    "CallServices",
                                    "CloudStorage",
                                    "ColorPickers",
                                    "ColorSync",
                                    "Colors",
                                    "Components",
                                    "Compositions",
                                    "Containers",
                                    "ContainerManager",
                                    "Contextual Menu Items",
                                    "Cookies",
                                    "CoreData",
                                    "CoreFollowUp",
                                    "Daemon Containers",
                                    "DataAccess",
                                    "DataDeliveryServices",
                                    "Developer",
                                    "Dictionaries",
                                    "DoNotDisturb",
                                    "DuetExpertCenter",
                                    "Favorites",
                                    "FileProvider",
                                    "Finance",
                                    "FontCollections",
                                    "Fonts",
                                    "Frameworks",
                                    "GameKit",
                                    "Group Containers",
                                    "HomeKit",
                                    "HTTPStorages",
                                    "IdentityServices",
                                    "Input Methods",
                                    "Intents",
                                    "Internet Plug-Ins",
                                    "iTunes",
                                    "Keyboard",
                                    "Keyboard Layouts",
                                    "KeyboardServices",
                                    "Keychains",
                                    "LanguageModeling",
                                    "LaunchAgents",
                                    "Logs",
                                    "Mail",
                                    "Maps",
                                    "Messages",
                                    "Metadata",
                                    "Mobile Documents",
                                    "Passes",
                                    "PersonalizationPortrait",
                                    "Photos",
                                    "PDF Services",
                                    "PPM",
                                    "Preferences",
                                    "PreferencePanes",
                                    "Printers",
                                    "PrivateCloudCompute",
                                    "Python",
                                    "QuickLook",
                                    "Reminders",
                                    "ResponseKit",
                                    "Safari",
                                    "SafariSafeBrowsing",
                                    "Saved Application State",
                                    "Screen Savers",
                                    "Scripts",
                                    "Services",
                                    "Sharing",
                                    "Shortcuts",
                                    "Sounds",
                                    "Spelling",
                                    "Spotlight",
                                    "StatusKit",
                                    "Suggestions",
                                    "SyncedPreferences",
                                    "Translation",
                                    "Trial",
                                    "Weather",
                                    "WebKit",
                                    "Workflows"};
        QSet<QString> set;
        for (const char* n : list)
            set.insert(QString::fromUtf8(n));
        return set;
    }();
    return names;
}

QString ownBundleId()
{
    return QStringLiteral("com.tidora.Tidora");
}

void logKept(const QString& path, const QString& reason)
{
    qCInfo(lcGuard, "guard kept %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
}

std::optional<QString> blockReason(const QString& path, const QSet<QString>& removingApps)
{
    // A name that was not valid UTF-8 decodes to U+FFFD and no longer names the file on disk.
    if (path.contains(QChar::ReplacementCharacter))
        return QStringLiteral("name not valid UTF-8");
    if (hasParentStep(path))
        return QStringLiteral("too shallow");

    const QString p = normalized(path);
    const QString h = homePath();
    const QStringList parts = componentsOf(p);

    // 1. Shallow paths.
    if (!p.startsWith(QLatin1Char('/')) || p.contains(QLatin1String("/../")) || parts.size() < 3)
        return QStringLiteral("too shallow");

    // 2. Protected folders and every folder above them.
    for (const QString& f : protectedFolders(h)) {
        if (p == f || f.startsWith(p + QLatin1Char('/')))
            return QStringLiteral("protected folder ") + f;
    }

    // 3. Template category folders.
    if (templateCategoryFolders().contains(parts.last()))
        return QStringLiteral("template category folder");

    // 4. Forbidden zones, and the Trash folders of every volume.
    for (const QString& z : forbiddenZones(h)) {
        if (isInsideOrAt(p, z))
            return QStringLiteral("forbidden zone ") + z;
    }
    if (const auto trash = trashComponent(parts))
        return QStringLiteral("forbidden zone ") + *trash;

    // 5. Library packages.
    for (const QString& c : parts) {
        const QString lower = c.toLower();
        for (const QString& ext : libraryPackageExtensions()) {
            if (lower.endsWith(QLatin1Char('.') + ext))
                return QStringLiteral("library package");
        }
    }

    // 6. Place rules.
    if (p.startsWith(h + QLatin1Char('/'))) {
        const qsizetype n = componentsOf(h).size();
        if (parts.size() == n + 1 && parts.last().startsWith(QLatin1Char('.')))
            return QStringLiteral("hidden item in home");
        if (parts.size() == n + 2 && parts[n] == QLatin1String("Library") &&
            (standardLibraryFolders().contains(parts.last()) || parts.last().startsWith(QLatin1String("com.apple."))))
            return QStringLiteral("user Library folder");
    } else if (p.startsWith(QLatin1String("/Applications/"))) {
        // rule 7 decides
    } else if (p.startsWith(QLatin1String("/Library/"))) {
        if (parts.size() == 3)
            return QStringLiteral("system Library folder");
    } else if (p.startsWith(QLatin1String("/Users/Shared/")) || p.startsWith(QLatin1String("/Volumes/"))) {
        if (parts.size() == 3)
            return QStringLiteral("volume or shared root");
    } else {
        return QStringLiteral("outside allowed places");
    }

    // 7. Apple data.
    for (const QString& c : parts) {
        if (!c.startsWith(QLatin1String("com.apple.")) && !c.startsWith(QLatin1String("group.com.apple.")))
            continue;
        const QStringList exceptions = appleCacheExceptions(h);
        const bool excepted =
            std::any_of(exceptions.begin(), exceptions.end(), [&](const QString& e) { return isInsideOrAt(p, e); });
        const bool removing = std::any_of(removingApps.begin(), removingApps.end(), [&](const QString& a) {
            return a.startsWith(QLatin1String("com.apple.")) && (c == a || c.startsWith(a + QLatin1Char('.')));
        });
        if (!excepted && !removing && !c.startsWith(QLatin1String("com.apple.InstallAssistant")))
            return QStringLiteral("Apple data ") + c;
        break;
    }

    // 8. Inside an application bundle.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].toLower().endsWith(QLatin1String(".app")))
            return QStringLiteral("inside an app bundle");
    }

    // 9. Protected applications.
    if (p.toLower().endsWith(QLatin1String(".app"))) {
        const auto id = BundleInfo::identifier(p);
        if (id && *id == ownBundleId())
            return QStringLiteral("Tidora itself");
        if (id && *id == QLatin1String("com.apple.Safari"))
            return QStringLiteral("built-in Apple app");
    }
    return std::nullopt;
}

} // namespace tidora::SafetyGuard
