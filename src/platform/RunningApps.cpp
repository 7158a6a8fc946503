#include "platform/RunningApps.h"

#include "platform/BundleInfo.h"
#include "platform/Flatpaks.h"
#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <csignal>

namespace tidora {

namespace {
// "/x/Foo.app/Contents/MacOS/Foo" → "/x/Foo.app"; empty when the executable is not inside a bundle.
QString bundleOf(const QString& exe)
{
    const qsizetype at = exe.lastIndexOf(QLatin1String(".app/Contents/MacOS/"), -1, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return exe.left(at + 4);
}

// The APPIMAGE variable of a process started from an AppImage.
QString appImageOf(const QString& procDir)
{
    const auto environ = SafeRead::file(procDir + QStringLiteral("/environ"), 1024 * 1024);
    if (!environ)
        return {};
    for (const QByteArray& entry : environ->split('\0'))
        if (entry.startsWith("APPIMAGE="))
            return QDir::cleanPath(QFile::decodeName(entry.mid(9)));
    return {};
}

bool within(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder) && path.size() > folder.size() &&
           path.at(folder.size()) == QLatin1Char('/');
}
} // namespace

RunningApps RunningApps::snapshot(const QString& procRoot)
{
    RunningApps result;
    QHash<QString, QString> idByBundle;
    const QStringList pids = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool ok = false;
        const pid_t pid = pid_t(name.toInt(&ok));
        if (!ok)
            continue;
        const QString dir = procRoot + QLatin1Char('/') + name;
        // A process that ended or belongs to someone else simply has no readable link.
        const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (exe.isEmpty())
            continue;
        App app(pid, {}, {});
        app.exe = exe;
        if (const QString bundle = bundleOf(exe); !bundle.isEmpty()) {
            auto it = idByBundle.find(bundle);
            if (it == idByBundle.end())
                it = idByBundle.insert(bundle, BundleInfo::identifier(bundle).value_or(QString()));
            if (it->isEmpty())
                continue;
            app.bundlePath = bundle;
            app.bundleId = *it;
        }
        // The AppImage runtime runs the program from its mount, named ".mount_<name>…".
        if (exe.contains(QLatin1String("/.mount_")))
            app.appImage = appImageOf(dir);
        const QString info = dir + QStringLiteral("/root/.flatpak-info");
        if (QFileInfo::exists(info))
            if (const auto text = SafeRead::file(info, 64 * 1024))
                app.flatpakId = Flatpaks::sandboxAppId(*text);
        result.m_apps.append(app);
    }
    return result;
}

RunningApps RunningApps::fromList(QList<App> apps)
{
    RunningApps r;
    r.m_apps = std::move(apps);
    return r;
}

bool RunningApps::isRunning(const QString& bundleId) const
{
    if (bundleId.isEmpty())
        return false;
    for (const App& a : m_apps)
        if (a.bundleId.compare(bundleId, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QSet<QString> RunningApps::bundleIds() const
{
    QSet<QString> ids;
    for (const App& a : m_apps)
        if (!a.bundleId.isEmpty())
            ids.insert(a.bundleId.toLower());
    return ids;
}

QList<RunningApps::App> RunningApps::withBundleId(const QString& bundleId) const
{
    QList<App> out;
    if (bundleId.isEmpty())
        return out;
    for (const App& a : m_apps)
        if (a.bundleId.compare(bundleId, Qt::CaseInsensitive) == 0)
            out.append(a);
    return out;
}

QList<RunningApps::App> RunningApps::instances(const Match& match) const
{
    QString program = match.program;
    if (!program.isEmpty()) {
        const QString real = QFileInfo(program).canonicalFilePath();
        if (!real.isEmpty())
            program = real;
    }
    QList<App> out;
    for (const App& a : m_apps) {
        const bool found =
            (!match.bundleId.isEmpty() && a.bundleId.compare(match.bundleId, Qt::CaseInsensitive) == 0) ||
            (!match.flatpakId.isEmpty() && a.flatpakId == match.flatpakId) ||
            (!match.appImage.isEmpty() && a.appImage == match.appImage) || (!program.isEmpty() && a.exe == program) ||
            within(a.exe, match.folder);
        if (found)
            out.append(a);
    }
    return out;
}

bool RunningApps::terminate(const App& app)
{
    return app.pid > 0 && ::kill(app.pid, SIGTERM) == 0;
}

} // namespace tidora
