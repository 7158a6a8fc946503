#include "platform/RunningApps.h"

#include "platform/BundleInfo.h"

#include <QDir>
#include <QFile>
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
        // A process that ended or belongs to someone else simply has no readable link.
        const QString exe = QFile::symLinkTarget(procRoot + QLatin1Char('/') + name + QStringLiteral("/exe"));
        const QString bundle = bundleOf(exe);
        if (bundle.isEmpty())
            continue;
        auto it = idByBundle.find(bundle);
        if (it == idByBundle.end())
            it = idByBundle.insert(bundle, BundleInfo::identifier(bundle).value_or(QString()));
        if (it->isEmpty())
            continue;
        result.m_apps.append({pid, bundle, *it});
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
    for (const App& a : m_apps)
        if (a.bundleId.compare(bundleId, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QSet<QString> RunningApps::bundleIds() const
{
    QSet<QString> ids;
    for (const App& a : m_apps)
        ids.insert(a.bundleId.toLower());
    return ids;
}

QList<RunningApps::App> RunningApps::withBundleId(const QString& bundleId) const
{
    QList<App> out;
    for (const App& a : m_apps)
        if (a.bundleId.compare(bundleId, Qt::CaseInsensitive) == 0)
            out.append(a);
    return out;
}

bool RunningApps::terminate(const App& app)
{
    return app.pid > 0 && ::kill(app.pid, SIGTERM) == 0;
}

} // namespace tidora
