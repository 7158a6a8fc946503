// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyGuard.h"

#include "core/AppPaths.h"
#include "platform/LinuxPlaces.h"
#include "platform/LinuxTrash.h"
#include "platform/XdgUserDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <unistd.h>

// The places the guard's rules compare against. Built afresh for every check, or once for a batch
// of checks through Places.

namespace tidora::SafetyGuard {

namespace {

// Builds the lists of places that a clean-up must leave alone, and the few exceptions to them.
// Places::current() resolves the home once and hands it to the builders, which join fixed system
// paths, paths relative to that home and places found at run time: environment variables, the
// desktop's folders, mounted volumes, the Trash, the data folder and the running executable. A
// protected folder keeps itself and its ancestors, a forbidden zone its contents too, so the
// choice of list decides whether the contents may go. Relative entries start with a slash because
// they are appended directly to the home.
QStringList prefixed(const QString& home, const char* const* rels, std::size_t count)
{
    QStringList out;
    for (std::size_t i = 0; i < count; ++i)
        out << home + QLatin1String(rels[i]);
    return out;
}

// The running program: /proc knows where it really is, links resolved.
QString ownExecutable()
{
    char buffer[PATH_MAX];
    // readlink doesn't terminate the text, so the returned length marks its end. On failure it
    // returns -1, and the empty result makes the caller add nothing.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}

// Where the Trash and Tidora's data really are: a user may keep either behind a link (on another
// disk, in a synced folder), and the real folder holds the same records and history.
QStringList ownPlacesResolved()
{
    QStringList out;
    for (const QString& p : {QFile::decodeName(LinuxTrash::resolvedHomeTrash()), AppPaths::dataDir()}) {
        // canonicalFilePath resolves the last component too, which normalized() leaves alone, but
        // gives an empty string when the folder doesn't exist yet; the normalized path then stands
        // in.
        const QString real = QFileInfo(p).canonicalFilePath();
        out << (real.isEmpty() ? normalized(p) : real);
    }
    return out;
}

// What a Linux home keeps where the Mac has the folders above: the desktop's own folders under the
// names it gave them, application data and settings, Snap and Flatpak homes, and Tidora itself.
QStringList linuxProtectedFolders(const QString& h)
{
    QStringList list;
    // Drops empty paths and repeats within this list. It doesn't see the entries the caller
    // already holds, so the joined list may hold a folder twice, which changes no result because
    // the rule merely looks for a match.
    const auto add = [&list](const QString& p) {
        if (!p.isEmpty() && !list.contains(p))
            list << p;
    };
    // ~/.cache and ~/.local/state hold every application's caches and logs as Library/Caches and
    // Library/Logs do, and ~/.var/app every Flatpak's folder as Library/Containers.
    for (const char* rel : {"/.local/share", "/.config", "/.cache", "/.local/state", "/snap", "/.var", "/.var/app"})
        add(h + QLatin1String(rel));
    for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        // An unset variable reads as an empty string, which isn't absolute and is skipped together
        // with relative values. A folder set here is protected in addition to the default ones
        // above, not in their place.
        const QString v = qEnvironmentVariable(var);
        if (QDir::isAbsolutePath(v))
            add(normalized(v));
    }
    // The file names $HOME as the session has it; the guard's home has its links resolved.
    for (const QString& dir : XdgUserDirs::read(AppPaths::home()))
        add(normalized(dir));
    // The template folder is looked for under the videos folder this desktop really uses, so it
    // stays protected when that folder isn't called Movies.
    const QString videos = LinuxPlaces::read(AppPaths::home()).userDir(LinuxPlaces::UserDir::videos);
    add(normalized(videos + QStringLiteral("/Motion Templates.localized")));
    // The folders that hold mounted volumes, and the system folders above them.
    for (const QString& parent : volumeParents())
        add(parent);
    // The folders holding the Trash and Tidora's data, wherever they really are: moving one would
    // carry them off.
    for (const QString& own : ownPlacesResolved())
        add(QFileInfo(own).path());
    // For a program at /home/u/apps/tidora this protects the file and /home/u/apps, and through
    // the ancestor test the folders above. Other files in /home/u/apps aren't covered by these
    // entries.
    const QString exe = ownExecutable();
    if (!exe.isEmpty()) {
        add(QFileInfo(exe).path());
        add(exe);
    }
    return list;
}

} // namespace

// Each entry protects the folder and what lies above it, never its contents, so a folder whose
// children must stay as well needs those children listed, or an entry in forbiddenZones(). The
// home passed in must be the resolved one, because the guard compares these entries as text with
// normalized paths.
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
    // Folders directly in the home. They aren't hidden, so the rule for hidden items doesn't cover
    // them and their entries here are what keeps them.
    static const char* const names[] = {"/Applications", "/Desktop", "/Documents", "/Downloads",
                                        "/Library",      "/Movies",  "/Music",     "/Pictures",
                                        "/Public",       "/Sites",   "/Developer", "/Creative Cloud Files"};
    // Nested levels are listed one by one because protection reaches upwards only: an entry for
    // Developer alone would let Developer/Xcode go. With CoreSimulator/Devices as the deepest
    // entry there, a single device folder inside it isn't stopped by this list.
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
    // The dotted names are also stopped as hidden items in the home; "go" has no dot and depends
    // on this entry. Caches inside these folders pass this rule.
    static const char* const tools[] = {"/.npm", "/.gradle", "/.cargo", "/go", "/.m2", "/.cocoapods"};
    list << prefixed(h, names, std::size(names)) << prefixed(h, rels, std::size(rels))
         << prefixed(h, tools, std::size(tools));
    // The place rule stops direct children of /Library, those with three parts. A path such as
    // /Library/Audio/Plug-Ins/VST has five and would get past it, so the deeper shared folders are
    // named here.
    list << QStringLiteral("/Library/Application Support/Final Cut Pro")
         << QStringLiteral("/Library/Application Support/Final Cut Pro/Templates.localized")
         << QStringLiteral("/Library/Application Support/Adobe")
         << QStringLiteral("/Library/Application Support/Adobe/Common")
         << QStringLiteral("/Library/Application Support/Adobe/Common/Plug-ins") << QStringLiteral("/Library/Plug-Ins")
         << QStringLiteral("/Library/Plug-Ins/FxPlug") << QStringLiteral("/Library/Audio/Plug-Ins")
         << QStringLiteral("/Library/Audio/Plug-Ins/Components") << QStringLiteral("/Library/Audio/Plug-Ins/VST")
         << QStringLiteral("/Library/Audio/Plug-Ins/VST3") << QStringLiteral("/Library/Audio/Plug-Ins/HAL");
    list << linuxProtectedFolders(h);
    return list;
}

// A zone blocks itself and everything below it: with /usr listed, /usr/share/x is refused too. A
// folder belongs here when nothing in it may be moved, and in protectedFolders() when its contents
// may be cleaned.
QStringList forbiddenZones(const QString& h)
{
    // Single folders of /Library are listed and not /Library itself, since a zone there would also
    // block /Library/Caches/x and other items the place rule lets through.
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
    // Zones below the home, covering their whole contents. Adding a folder that holds caches to be
    // cleaned would end that cleaning, as no later rule can lift a zone, not even the Apple cache
    // exceptions.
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
    // When the Trash is a link to /data/Trash, normalized() keeps the link's own path, which
    // protects the link. An item reached through it has its parent resolved and becomes
    // /data/Trash/x, which only matches if the real folder is a zone as well.
    for (const QString& own : ownPlacesResolved()) {
        if (!list.contains(own))
            list << own;
    }
    // This list isn't in NFC yet; Places::current() converts it before the guard compares it with
    // a composed path.
    return list;
}

// Folders excused from the Apple data rule, together with their contents. The earlier rules have
// already run by then, so an entry here can't free something that is protected, forbidden or
// outside the allowed places.
QStringList appleCacheExceptions(const QString& h)
{
    const QString lib = h + QStringLiteral("/Library");
    // The entries name the cache folders and not the containers around them:
    // Containers/com.apple.mail itself lies outside each exception and stays, while an item in its
    // Data/Library/Caches may go.
    return {lib + QStringLiteral("/Caches/com.apple.Safari"),
            lib + QStringLiteral("/Containers/com.apple.Safari/Data/Library/Caches"),
            lib + QStringLiteral("/Containers/com.apple.mail/Data/Library/Caches"),
            lib + QStringLiteral("/Containers/com.apple.mail/Data/Library/Mail Downloads")};
}

// Used twice: as protected folders, so that the parents themselves stay, and by the place rule,
// which finds the volume a path lies on.
QStringList volumeParents()
{
    QStringList parents;
    // Normalizing resolves links above each parent, as is done for the path under test; otherwise
    // a volume reached through a linked folder wouldn't match and its items would count as outside
    // the allowed places.
    for (const QString& p : LinuxPlaces::volumeParentsFor(QStringLiteral("/"), LinuxPlaces::currentUser()))
        parents << normalized(p);
    return parents;
}

// Compared as whole paths, not as prefixes: .xsession-errors.old passes because it is listed,
// while another name such as .xsession-errors.1 stays as a hidden item in the home.
QStringList homeLogs(const QString& h)
{
    return {h + QStringLiteral("/.xsession-errors"), h + QStringLiteral("/.xsession-errors.old"),
            h + QStringLiteral("/.thumbnails")};
}

// Names are matched exactly, including case, against items directly in the home's Library folder.
// Caches itself is kept, while Caches/x lies one level deeper and isn't tested against this set.
// Names starting with "com.apple." are stopped there by a prefix test, so they needn't be listed.
const QSet<QString>& standardLibraryFolders()
{
    // Built on the first call and kept for the life of the program; C++ makes this initialization
    // run once even when several threads arrive together, and the returned reference stays valid.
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

Places Places::current()
{
    Places p;
    // Must come first, as the lists below are built from this resolved home and would otherwise
    // start from an empty one.
    p.home = homePath();
    // Compared under canonical equivalence: a folder name written decomposed is the same folder.
    for (const QString& f : SafetyGuard::protectedFolders(p.home))
        p.protectedFolders << f.normalized(QString::NormalizationForm_C);
    // The SafetyGuard:: prefix is needed: inside this member function the plain name would find
    // the field of the same name, not the function.
    for (const QString& z : SafetyGuard::forbiddenZones(p.home))
        p.forbiddenZones << z.normalized(QString::NormalizationForm_C);
    // Left as built, without NFC, because the guard tests these entries against the path in its
    // uncomposed form; the same holds for the home logs and the home itself.
    p.appleCacheExceptions = SafetyGuard::appleCacheExceptions(p.home);
    p.volumeParents = SafetyGuard::volumeParents();
    p.homeLogs = SafetyGuard::homeLogs(p.home);
    return p;
}

} // namespace tidora::SafetyGuard
