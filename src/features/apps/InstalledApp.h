#pragma once

#include "platform/RunningApps.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace tidora {

/// Where an installed application comes from, which decides how it is measured, recognised while
/// it runs and whether Tidora may move it to the Trash.
enum class AppKind {
    /// A ".app" bundle in an application folder.
    bundle,
    /// A single-file AppImage in ~/Applications or ~/.local/bin.
    appImage,
    /// A Flatpak of the user's installation, or of the system's.
    flatpakUser,
    flatpakSystem,
    snap,
    /// A desktop entry of the system, installed by its package manager.
    package,
    /// The user's own desktop entry for a program of no package system.
    launcher,
};

/// Where the last-used date came from.
enum class UseSource {
    none,
    /// The desktop's own record: GNOME Shell's application usage, KDE's activity manager.
    gnomeShell,
    kde,
    /// The access time of the program, read without touching it.
    accessTime,
};

/// One installed application. Every field but `size` is fixed when the record is read.
struct InstalledApp {
    /// What the application is on disk (the bundle folder, the AppImage, the Flatpak's folder of its
    /// installation, the snap's mount folder, the desktop entry), as an absolute, cleaned path; the
    /// record's identity.
    QString url;
    /// The bundle's name without ".app"; the desktop entry's name, in the interface language.
    QString name;
    /// The bundle identifier; for the other kinds the Flatpak id, the snap's name or the desktop
    /// file ID without ".desktop".
    QString bundleID;
    /// CFBundleShortVersionString, or "" when the bundle has none.
    QString version;
    /// Whether the bundle holds a store receipt (Contents/_MASReceipt).
    bool fromAppStore = false;
    std::optional<QDateTime> installed;
    /// When its main executable was last read, i.e. started; absent when unknown.
    std::optional<QDateTime> lastUsed;
    /// Allocated bytes; absent until measured.
    std::optional<qint64> size;

    AppKind kind = AppKind::bundle;
    UseSource usedFrom = UseSource::none;
    /// The desktop entry that launches it, when it has one.
    QString entry;
    /// The program its entry starts, resolved.
    QString program;
    /// The entry's icon: a name of the icon theme or a file.
    QString icon;
    /// What is measured for its size when it is not `url` (a snap's file); empty for `url`.
    QString sizePath;
    /// The size its package database gives; taken in place of a measurement.
    std::optional<qint64> listedSize;

    /// Whether removing it is the package manager's task, not a move to the Trash.
    bool isPackaged() const
    {
        return kind == AppKind::flatpakUser || kind == AppKind::flatpakSystem || kind == AppKind::snap ||
               kind == AppKind::package;
    }
    const QString& measuredPath() const { return sizePath.isEmpty() ? url : sizePath; }
    /// How its processes are recognised.
    RunningApps::Match runningMatch() const
    {
        RunningApps::Match m;
        switch (kind) {
        case AppKind::bundle:
            m.bundleId = bundleID;
            break;
        case AppKind::appImage:
            m.appImage = url;
            break;
        case AppKind::flatpakUser:
        case AppKind::flatpakSystem:
            m.flatpakId = bundleID;
            break;
        case AppKind::snap:
            m.folder = url;
            break;
        case AppKind::package:
        case AppKind::launcher:
            m.program = program;
            break;
        }
        return m;
    }

    /// The same application with the same measured size; names, versions and dates are not compared.
    /// A record before and after its size is measured is unequal, yet both hash alike.
    bool operator==(const InstalledApp& other) const { return url == other.url && size == other.size; }
};

inline size_t qHash(const InstalledApp& app, size_t seed = 0) noexcept
{
    return qHash(app.url, seed);
}

} // namespace tidora
