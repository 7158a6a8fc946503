// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tidora {

/// Where a Linux desktop keeps what each category looks for, beside the Mac layout that the same home
/// may also hold. One table: a scan reads it once and sees one picture of the home.
///
///   category            Mac place                                 Linux place
///   user folders        ~/Desktop ~/Documents ~/Downloads          user-dirs.dirs, in any language; else
///                       ~/Music ~/Pictures ~/Movies                the English name (Movies for videos)
///   app caches          ~/Library/Caches/<app>                     $XDG_CACHE_HOME/<app> and the files at
///                                                                  its top, ~/.thumbnails, Steam's
///                                                                  appcache/httpcache and shader caches
///   sandboxed caches    ~/Library/Containers/<id>/…/Caches         ~/.var/app/<id>/cache (Flatpak),
///                                                                  ~/snap/<name>/common/.cache (Snap)
///   caches inside apps  ~/Library/Application Support/<app>/…      $XDG_CONFIG_HOME/<app>/… and a Flatpak's
///                                                                  ~/.var/app/<id>/{config,data}/… (browsers,
///                                                                  Electron: Cache, Code Cache, GPUCache,
///                                                                  CachedData, Service Worker/CacheStorage,
///                                                                  ScriptCache; Telegram's media_cache)
///   logs                ~/Library/Logs/<app>                       $XDG_STATE_HOME/<app>/log* and *.log,
///                                                                  $XDG_CACHE_HOME/<app>/*.log, Steam's logs,
///                                                                  ~/.xsession-errors*,
///                                                                  ~/.local/share/xorg/*.log{,.old}
///   developer caches    ~/Library/Caches/{Homebrew,Yarn,pip}       $XDG_CACHE_HOME/{Homebrew,yarn,pip}
///                       ~/go/pkg/mod/cache                         + $XDG_CACHE_HOME/go-build
///                       Docker Desktop's container                 ~/.local/share/docker (rootless)
///   screen captures     "location" of com.apple.screencapture      Spectacle's save folders (spectaclerc),
///                                                                  Pictures/Screenshots, Videos/Screencasts
///                                                                  (named as GNOME translates them)
///   volumes             /Volumes/<name>                            /media/$USER/<name>,
///                                                                  /run/media/$USER/<name>, /mnt/<name>
///   application data    ~/Library                                  any hidden folder of the home (the XDG
///                                                                  folders' <app>, ~/.var/app/<id>, ~/.<app>)
///
/// Everything else in the hidden folders of the home stays out of every scan; only the large-file search
/// looks through them all, and shows what it finds as application data. A value; any thread.
class LinuxPlaces {
public:
    enum class UserDir { desktop, documents, downloads, music, pictures, videos };

    /// The owner of a cache folder or file that no installed application names: the desktop's and
    /// the system's own caches, the browsers and the developer tools that keep theirs there.
    struct Owner {
        /// The product's name; empty for the desktop's thumbnails, which have none.
        QString name;
        QString id;
        /// Executable names of its running processes.
        QStringList programs;
    };

    /// Where a path lies on a mounted volume.
    struct Volume {
        QString root;       ///< the volume's own folder, e.g. /media/ann/Disk
        QStringList inside; ///< the components after the folder that holds the volumes, the name first
    };

    /// Whose data a file under an application-data place is.
    struct AppData {
        QString owner; ///< a folder's name, an application id or a fixed name
        bool cache = false;
    };

    /// What a reading takes from outside; empty fields take their defaults.
    struct Sources {
        QByteArray userDirs;  ///< text of user-dirs.dirs
        QByteArray spectacle; ///< text of spectaclerc; empty when there is none
        bool hasSpectacle = false;
        QString cacheHome, configHome, dataHome, stateHome;
        QString user;       ///< the account name the desktop mounts volumes under
        QString systemRoot; ///< "/" on a real system; a fixture's folder in tests
    };

    /// The places of `home` now: the XDG variables, user-dirs.dirs and spectaclerc.
    static LinuxPlaces read(const QString& home);
    static LinuxPlaces from(const QString& home, const Sources& sources);

    const QString& home() const { return m_home; }
    /// The user's own folder, where the desktop says it is; its English name under the home when the
    /// desktop names none (or names the home itself, which is how a folder is switched off).
    QString userDir(UserDir dir) const;
    const QString& cacheHome() const { return m_cacheHome; }
    const QString& configHome() const { return m_configHome; }
    const QString& dataHome() const { return m_dataHome; }
    const QString& stateHome() const { return m_stateHome; }

    /// ~/.var/app, holding one folder per Flatpak application id.
    QString flatpakApps() const;
    /// ~/snap, holding one folder per snap.
    QString snaps() const;
    /// The fixed owner of a folder of the cache or config home, by its name.
    static std::optional<Owner> cacheOwner(const QString& folderName);
    /// The fixed owner of a file at the top of the cache home (KDE's sycoca and icon caches).
    static std::optional<Owner> cacheFileOwner(const QString& fileName);
    /// Names of cache folders inside application folders that only Linux builds keep, lowercased,
    /// beside the ones every platform has.
    static const QStringList& extraInternalCacheNames();
    /// The session's log files (~/.xsession-errors, its .old, ~/.local/share/xorg/*.log and the
    /// previous session's *.log.old); only those that exist, in name order.
    QStringList sessionLogs() const;

    /// The Linux folder of a developer catalogue row, by the row's Mac display path; none for a row
    /// without one.
    std::optional<QString> devFolder(const QString& macDisplayPath) const;

    /// The folders the desktop saves screen captures to, beside the Mac location and the Desktop:
    /// Spectacle's (its Pictures folder when it names none), then each Screenshots folder in Pictures
    /// and Screencasts folder in Videos under a name GNOME gives it. Only existing folders, once each.
    QStringList captureFolders() const;
    /// Spectacle's own save folders, as configured, existing or not.
    QStringList spectacleFolders() const;

    /// The folders whose entries are mounted volumes: /media/$USER, /run/media/$USER, /mnt.
    const QStringList& volumeParents() const { return m_volumeParents; }
    /// The volume `path` lies on, by its text alone; none for a path on no such volume or the
    /// volume folder itself's parent.
    std::optional<Volume> volumeOf(const QString& path) const;
    /// The same for any list of volume parents.
    static std::optional<Volume> volumeOf(const QString& path, const QStringList& parents);
    /// The volume parents of this machine for `user`.
    static QStringList volumeParentsFor(const QString& systemRoot, const QString& user);
    /// The account name of this process.
    static QString currentUser();

    /// Besides the hidden folders of the home, the folders whose files belong to applications and are
    /// shown with their owner: the XDG data, config, cache and state folders and ~/.var/app, wherever
    /// the variables put them.
    QStringList appDataRoots() const;
    /// Whose data the file at `path` is, when it lies under one of `appDataRoots` or in a hidden folder
    /// of the home: the application folder's name (a product's name for the folders named otherwise,
    /// e.g. "~/.lmstudio"), a cache when it lies in the cache folder or a Flatpak's cache.
    std::optional<AppData> appDataOf(const QString& path) const;
    /// The product a folder named `folderName` belongs to, when its name does not say it plainly
    /// (".lmstudio" is LM Studio's, "mozilla" Firefox's); none otherwise.
    static std::optional<QString> ownerNamed(const QString& folderName);

private:
    QString m_home;
    QString m_cacheHome, m_configHome, m_dataHome, m_stateHome;
    std::array<QString, 6> m_userDirs;
    QStringList m_spectacle;
    QStringList m_volumeParents;
};

} // namespace tidora
