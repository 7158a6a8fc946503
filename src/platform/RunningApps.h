#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <sys/types.h>

namespace tidora {

/// The running applications, read once from /proc: every process whose executable lies inside a
/// `*.app/Contents/MacOS/` folder, with the bundle identifier from that bundle's Info.plist.
/// One snapshot answers every question of a scan or a poll. Any thread.
class RunningApps {
public:
    struct App {
        pid_t pid = 0;
        QString bundlePath;
        QString bundleId;
    };

    /// Reads /proc (or `procRoot`, for tests) now.
    static RunningApps snapshot(const QString& procRoot = QStringLiteral("/proc"));
    static RunningApps fromList(QList<App> apps);

    const QList<App>& apps() const { return m_apps; }
    bool isRunning(const QString& bundleId) const;
    /// Bundle identifiers of every running application, compared without case.
    QSet<QString> bundleIds() const;
    QList<App> withBundleId(const QString& bundleId) const;

    /// Asks every process of the application to quit (SIGTERM); true when at least one was asked.
    static bool terminate(const App& app);

private:
    QList<App> m_apps;
};

} // namespace tidora
