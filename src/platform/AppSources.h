#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// Where a Linux desktop keeps its applications, from the environment: the XDG folders (data, config,
/// cache, state; their desktop entries and autostart entries), the Flatpak installations (the user's
/// and the system's), the Snap folders, the AppImage folders of the home and the program search path.
/// $TIDORA_SYSTEM_ROOT, when set, stands for "/" in the system-wide places, $XDG_DATA_DIRS and
/// $XDG_CONFIG_DIRS included (the sample home and the tests keep their own system there). Value type;
/// any thread.
struct AppSources {
    QString home;
    QString dataHome;
    QString configHome;
    QString cacheHome;
    QString stateHome;
    /// $XDG_DATA_DIRS, in order (default /usr/local/share, /usr/share).
    QStringList dataDirs;
    /// $XDG_CONFIG_DIRS, in order (default /etc/xdg).
    QStringList configDirs;
    /// The user's Flatpak installation ($XDG_DATA_HOME/flatpak).
    QString flatpakUser;
    /// The system's ($FLATPAK_SYSTEM_DIR, else /var/lib/flatpak).
    QString flatpakSystem;
    /// Where snaps are mounted (/snap) and where snapd keeps its files (/var/lib/snapd).
    QString snapRoot;
    QString snapd;
    /// The folders AppImages are kept in: ~/Applications and ~/.local/bin.
    QStringList appImageFolders;
    /// Where a launcher's bare program name is looked for: $PATH, then the usual program folders.
    QStringList searchPath;

    static AppSources current();

    /// The folders of desktop entries in precedence order (an entry hides those of the same ID after
    /// it): the user's, the user's Flatpak exports, each data folder's, the system Flatpak and Snap
    /// exports; each once.
    QStringList applicationFolders() const;
    /// The folders of autostart entries: the user's first, then each config folder's.
    QStringList autostartFolders() const;
    /// The user's own desktop entries ($XDG_DATA_HOME/applications).
    QString userApplications() const { return dataHome + QStringLiteral("/applications"); }
    /// The user's autostart entries ($XDG_CONFIG_HOME/autostart).
    QString userAutostart() const { return configHome + QStringLiteral("/autostart"); }
};

} // namespace tidora
