// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "platform/AppSources.h"
#include "platform/RunningApps.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tidora {

/// Which files are themselves an installed application rather than its installer: an AppImage the
/// applications scan counted, the program a launcher (desktop or autostart entry) starts, directly
/// or through the wrappers `LaunchCommand` looks through, and what runs (an AppImage's process, an
/// executable, a script). The Downloads folder keeps such files out of its candidates, and the
/// duplicate search out of the spare copies it offers. The entries and processes are read on the
/// first question only, once. Not thread-safe; one thread at a time (the classification's).
class ApplicationFiles {
public:
    struct Sources {
        /// The programs and AppImages of the installed applications (`programsOf`).
        QHash<QString, QString> programs;
        /// Where the desktop and autostart entries are, and the program search path.
        AppSources places = AppSources::current();
        /// The processes running now; null: a snapshot of /proc.
        std::function<RunningApps()> running;
    };

    ApplicationFiles() = default;
    explicit ApplicationFiles(Sources sources);

    /// The name of the application the file at `path` is, when it is one; none otherwise (also for a
    /// path that does not exist). Blocking on the first call.
    std::optional<QString> applicationAt(const QString& path) const;

    /// The installed applications' AppImages and the programs their entries start, by resolved path,
    /// with each application's name (the first of a path keeps it).
    static QHash<QString, QString> programsOf(const QList<InstalledApp>& apps);

private:
    void load() const;

    Sources m_sources;
    mutable bool m_loaded = false;
    /// Resolved path → application name: the installed applications' and every launcher's.
    mutable QHash<QString, QString> m_started;
    mutable std::optional<RunningApps> m_running;
};

} // namespace tidora
