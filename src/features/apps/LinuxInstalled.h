// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AppSources.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopEntry.h"
#include "platform/LaunchCommand.h"
#include "platform/PackageDatabase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tidora {

/// What a Linux system has installed, asked of every source it uses: the desktop entries (by id and
/// by what they start), every Flatpak installation, every snap mount folder, the AppImages where
/// their managers keep them and the package database; and by which names each installed application
/// is known (ids, names, window classes, programs, icons, link schemes, package names). Answers are
/// three-valued: a source that cannot answer says "cannot tell", never "gone". Read once per scan;
/// value type, any thread after it is made (the making blocks).
class LinuxInstalled {
public:
    enum class Presence { present, absent, unknown };

    /// One desktop entry of the system or the user, with what it starts.
    struct Launcher {
        DesktopEntries::File file;
        DesktopEntry entry;
        /// In the user's own applications or autostart folder.
        bool user = false;
        bool autostart = false;
        /// What Exec starts, a program name resolved to its absolute path where it is found.
        LaunchCommand launch;
        /// Whether that is there.
        Presence presence = Presence::unknown;
    };

    /// Reads every source of `sources` (its search path as given: ask the login shell first).
    /// `packages` is asked once, nothing when empty. Entries' names are read in `language` ("ko").
    static LinuxInstalled read(const AppSources& sources,
                               const std::function<std::optional<PackageDatabase>()>& packages,
                               const QString& language = {});

    const AppSources& sources() const { return m_sources; }
    const QList<Launcher>& launchers() const { return m_launchers; }
    /// The AppImages found, in folder order.
    const QStringList& appImages() const { return m_appImages; }
    /// The folders looked in for them whole: the managers' folders, then those where the user's
    /// launchers start a file named "*.AppImage" (not the home or its user folders, where only the
    /// started files count).
    const QStringList& appImageFolders() const { return m_appImageFolders; }
    const std::optional<PackageDatabase>& packages() const { return m_packages; }
    /// Whether the system keeps a package database that could not be read: then any name may be an
    /// installed package's.
    bool packagesUnknown() const { return m_packagesUnknown; }

    /// Whether any installation has the Flatpak `id` deployed.
    Presence flatpak(const QString& id) const;
    /// Whether any snap mount folder has `name` with a current revision.
    Presence snap(const QString& name) const;
    /// Whether what a command line starts is there: its program (a bare name looked for on the search
    /// path, which must be whole to say "absent"), its absolute script, its Flatpak or snap; a module,
    /// a relative script, a line too complex to read or a Steam game cannot be told gone.
    Presence of(const LaunchCommand& launch) const;
    /// `launch` with a Program's bare name made the absolute path it is found at (unchanged when it
    /// is not found).
    LaunchCommand resolved(const LaunchCommand& launch) const { return resolve(launch, m_sources); }
    static LaunchCommand resolve(const LaunchCommand& launch, const AppSources& sources);
    /// Whether two resolved launches start the same application: the same program, script, Flatpak
    /// or snap, whatever runs it; never two that only share an interpreter, never unknown ones.
    static bool sameTarget(const LaunchCommand& a, const LaunchCommand& b);
    /// Whether a file's presence at an absolute path: there, not there, or unknown (no access, a
    /// removable volume that may only be unplugged, a link on the way to a place that is not there, a
    /// disk fstab mounts that is not mounted). Under a stand-in root both places are asked.
    Presence path(const QString& absolute) const;

    /// Whether an installed application could own a file or folder of this name in the XDG folders
    /// or the home ("~/.config/NAME", "~/.NAME" given as "NAME"): a name it is known by, a
    /// reverse-domain name one of its ids (or a word of it) leads to, a package's name, a program of
    /// that name on the search path, or a name the desktop shares between applications. Any name,
    /// while the package database cannot be read.
    bool mayOwn(const QString& name) const;
    /// Whether a plain word is an installed application's name or id, or begins one, or one begins it:
    /// then a folder named by it may be that application's.
    bool nameClashes(const QString& word) const;
    /// The installed applications' ids (lower case): desktop entry ids, Flatpak ids, snap names.
    const QSet<QString>& ids() const { return m_ids; }

    /// Letters and digits of `name`, lower case ("balena-Etcher" → "balenaetcher").
    static QString normalized(const QString& name);
    /// The words of a reverse-domain name after its first part that can name an application:
    /// each part and each of its "-"/"_" pieces, normalized, generic ones ("app", "desktop") left out.
    static QStringList domainWords(const QString& reverseDomain);
    /// The names a desktop entry makes its application known by, as written: its id's stem, Name (as
    /// written and as translated),
    /// StartupWMClass, Icon (a name), the program or script it starts (an AppImage by its name),
    /// its Flatpak and snap and the schemes of the links it opens.
    static QStringList namesOf(const Launcher& launcher);

private:
    void know(const QString& name);
    /// `answer` as a source gives it: "not there" from a source the system declares that cannot
    /// answer now (missing, unreadable or empty: a disk not mounted there) is no answer.
    Presence from(const QString& source, Presence answer) const;
    /// Whether `absolute`, not there, may only be out of reach: behind a link to a place that is not
    /// there, or on a disk fstab mounts that is not mounted.
    bool outOfReach(const QString& absolute) const;

    AppSources m_sources;
    QList<Launcher> m_launchers;
    QStringList m_appImages;
    QStringList m_appImageFolders;
    std::optional<PackageDatabase> m_packages;
    bool m_packagesUnknown = false;
    /// The mount points fstab names that nothing is mounted at now (also under the stand-in root).
    QStringList m_unmounted;
    /// Normalized names every installed application is known by, packages' names included.
    QSet<QString> m_names;
    /// The same without the packages: what a plain word's clash is tested against.
    QSet<QString> m_appNames;
    QSet<QString> m_ids;
};

} // namespace tidora
