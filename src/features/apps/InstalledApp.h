// SPDX-License-Identifier: GPL-3.0-or-later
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
    /// The application's own file its entry starts, resolved: the program, or the script an
    /// interpreter runs; never the interpreter or shell in front of it. Empty when not known.
    QString program;
    /// What its entry starts, looked through env, shells and interpreters, a program name made its
    /// absolute path: how its processes are told from others that run the same interpreter.
    LaunchCommand launch;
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
    /// How its processes are recognised: by what it is (a bundle, an AppImage, a Flatpak, a snap) and
    /// by what its launcher starts. An interpreter's path is never a program to match: every other
    /// script it runs would be taken for this application.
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
            m.snap = bundleID;
            break;
        case AppKind::package:
        case AppKind::launcher:
            if (launch.kind == LaunchCommand::Kind::Program && !LaunchCommand::isInterpreter(program))
                m.program = program;
            break;
        }
        if (kind != AppKind::bundle && launchTellsApart())
            m.launch = launch;
        return m;
    }
    /// Whether `launch` names this application alone: an absolute program that is no interpreter, an
    /// absolute script, a Flatpak or a snap.
    bool launchTellsApart() const
    {
        switch (launch.kind) {
        case LaunchCommand::Kind::Program:
            return launch.name.startsWith(QLatin1Char('/')) && !LaunchCommand::isInterpreter(launch.name);
        case LaunchCommand::Kind::Script:
            return launch.name.startsWith(QLatin1Char('/'));
        case LaunchCommand::Kind::Flatpak:
        case LaunchCommand::Kind::Snap:
            return !launch.name.isEmpty();
        default:
            return false;
        }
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
