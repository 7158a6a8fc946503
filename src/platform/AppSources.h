// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// Where a Linux desktop keeps its applications, from the environment: the XDG folders (data, config,
/// cache, state; their desktop entries and autostart entries), every Flatpak installation (the
/// user's, the system's and those declared in /etc/flatpak/installations.d), the snap mount folders,
/// the AppImage folders of the home and the program search path. $TIDORA_SYSTEM_ROOT, when set,
/// stands for "/" in the system-wide places, $XDG_DATA_DIRS and $XDG_CONFIG_DIRS included (the sample
/// home and the tests keep their own system there). Value type; any thread.
struct AppSources {
    QString home;
    QString dataHome;
    QString configHome;
    QString cacheHome;
    QString stateHome;
    /// What stands for "/" (empty for the real system).
    QString systemRoot;
    /// $XDG_DATA_DIRS, in order (default /usr/local/share, /usr/share).
    QStringList dataDirs;
    /// $XDG_CONFIG_DIRS, in order (default /etc/xdg).
    QStringList configDirs;
    /// The user's Flatpak installation ($XDG_DATA_HOME/flatpak).
    QString flatpakUser;
    /// The system's ($FLATPAK_SYSTEM_DIR, else /var/lib/flatpak).
    QString flatpakSystem;
    /// Every installation: the user's, the system's, then each one installations.d declares.
    QStringList flatpakInstallations;
    /// Where snaps are mounted: where snapd's mount units say, else both places distributions use
    /// (/snap on Debian and Ubuntu, /var/lib/snapd/snap on Fedora and Arch). `snapRoot` is the first.
    QStringList snapMounts;
    QString snapRoot;
    /// The installations installations.d declares and the mount folders snapd's units name: each is
    /// meant to be there, so one that is not (on a disk not mounted) cannot say its applications are
    /// gone.
    QStringList declared;
    /// Where snapd keeps its files (/var/lib/snapd).
    QString snapd;
    /// The folders AppImage managers keep AppImages in: ~/Applications, ~/AppImages, ~/.local/bin.
    QStringList appImageFolders;
    /// Where a launcher's bare program name is looked for: $PATH, the usual program folders, the sbin
    /// folders and, once asked (`askLoginShell`), the PATH a login shell gives the desktop.
    QStringList searchPath;
    /// Whether `searchPath` holds all a desktop's launcher searches: a name found nowhere in it is
    /// really gone. False on the real system until the login shell has answered.
    bool searchComplete = false;

    static AppSources current();
    /// Only the home's places (home and the XDG folders), without looking at the system: for the many
    /// quick questions of where a path lies.
    static AppSources userPlaces();

    /// Adds the login shell's PATH to `searchPath` (asked once per process; blocking, never on the main
    /// thread). Under a stand-in system root the search is whole already and nothing is asked.
    void askLoginShell();
    /// The PATH line a login shell's environment listing holds; empty when none.
    static QStringList pathOfEnvironment(const QByteArray& envOutput);

    /// An absolute system path as it lies under the system root.
    QString system(const QString& absolute) const { return systemRoot + absolute; }
    /// The folders of desktop entries in precedence order (an entry hides those of the same ID after
    /// it): the user's, each Flatpak installation's exports (the user's first), each data folder's,
    /// snapd's exports; each once.
    QStringList applicationFolders() const;
    /// The folders of autostart entries: the user's first, then each config folder's.
    QStringList autostartFolders() const;
    /// The user's own desktop entries ($XDG_DATA_HOME/applications).
    QString userApplications() const { return dataHome + QStringLiteral("/applications"); }
    /// The user's autostart entries ($XDG_CONFIG_HOME/autostart).
    QString userAutostart() const { return configHome + QStringLiteral("/autostart"); }
    /// The folder of desktop entries a Flatpak installation exports.
    static QString exportsOf(const QString& installation)
    {
        return installation + QStringLiteral("/exports/share/applications");
    }

    /// The installation paths an installations.d file declares ([Installation "name"] Path=…).
    static QStringList installationPaths(const QByteArray& conf);
    /// The mount folder a snap mount unit's Where= names (Where=/snap/firefox/1234 gives /snap).
    static QString snapMountOf(const QByteArray& unit);
};

} // namespace tidora
