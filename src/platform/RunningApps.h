// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LaunchCommand.h"

#include <QList>
#include <QSet>
#include <QString>
#include <sys/types.h>

namespace tidora {

/// The running applications, read once from /proc: every process whose executable lies inside a
/// `*.app/Contents/MacOS/` folder, with the bundle identifier from that bundle's Info.plist, and on
/// Linux every other process of the user with its executable, what its command line starts, the
/// AppImage it was started from (its APPIMAGE variable), the Flatpak it runs in (the sandbox's
/// .flatpak-info) and the snap it belongs to. One snapshot answers every question of a scan or a
/// poll. Any thread.
class RunningApps {
public:
    struct App {
        App() = default;
        App(pid_t pid, QString bundlePath, QString bundleId)
            : pid(pid), bundlePath(std::move(bundlePath)), bundleId(std::move(bundleId))
        {
        }

        pid_t pid = 0;
        QString bundlePath;
        QString bundleId;
        /// The executable as the process sees it.
        QString exe;
        /// The AppImage file the process was started from.
        QString appImage;
        /// The Flatpak application whose sandbox the process runs in.
        QString flatpakId;
        /// The snap the process belongs to.
        QString snap;
        /// What its command line starts, looked through interpreters and wrappers; a relative
        /// script is made absolute against the process's working folder.
        LaunchCommand launch;
    };

    /// How an application is recognised among the processes; an empty field asks nothing.
    struct Match {
        /// A bundle's identifier (compared without case).
        QString bundleId;
        QString flatpakId;
        QString appImage;
        /// An executable file (compared by its resolved path). An interpreter or a shell names
        /// nothing of its own and matches nothing.
        QString program;
        /// A folder the executable lies in (a snap's mount folder).
        QString folder;
        QString snap;
        /// What the application's launcher starts: a process is this application when it starts the
        /// same script or program, never because both run the same interpreter. Empty (Unknown) asks
        /// nothing.
        LaunchCommand launch;
        /// An executable's file name (compared without case), for a program known by it wherever it
        /// is installed ("firefox-esr"). An interpreter's name matches nothing.
        QString exeName;

        /// Whether anything here tells the application's processes apart from every other's: a bare
        /// interpreter, a module run by one or a line too complex to read does not.
        bool distinct() const;

        bool operator==(const Match&) const = default;
    };

    /// Reads /proc (or `procRoot`, for tests) now.
    static RunningApps snapshot(const QString& procRoot = QStringLiteral("/proc"));
    static RunningApps fromList(QList<App> apps);

    const QList<App>& apps() const { return m_apps; }
    bool isRunning(const QString& bundleId) const;
    /// Bundle identifiers of every running application, compared without case.
    QSet<QString> bundleIds() const;
    QList<App> withBundleId(const QString& bundleId) const;
    /// The processes that `match` recognises.
    QList<App> instances(const Match& match) const;
    bool runs(const Match& match) const { return !instances(match).isEmpty(); }

    /// Asks every process of the application to quit (SIGTERM); true when at least one was asked.
    static bool terminate(const App& app);

private:
    QList<App> m_apps;
};

} // namespace tidora
