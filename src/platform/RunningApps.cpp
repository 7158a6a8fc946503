// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunningApps.h"

#include "platform/BundleInfo.h"
#include "platform/FileIo.h"
#include "platform/Flatpaks.h"
#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <csignal>

namespace tidora {

namespace {

// Where snapd mounts snaps: /snap on Debian and Ubuntu, /var/lib/snapd/snap on Fedora and Arch.
const QLatin1String kSnapMounts[] = {QLatin1String("/snap/"), QLatin1String("/var/lib/snapd/snap/")};

// "/x/Foo.app/Contents/MacOS/Foo" → "/x/Foo.app"; empty when the executable is not inside a bundle.
QString bundleOf(const QString& exe)
{
    const qsizetype at = exe.lastIndexOf(QLatin1String(".app/Contents/MacOS/"), -1, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    return exe.left(at + 4);
}

// A file the kernel writes about a process (its size reads 0), in a few large reads.
std::optional<QByteArray> procFile(const QString& procDir, const char* name, qsizetype limit)
{
    return FileIo::readRegular(QFile::encodeName(procDir) + '/' + name, limit);
}

// The APPIMAGE variable of a process started from an AppImage.
QString appImageOf(const QString& procDir)
{
    const auto environ = procFile(procDir, "environ", 1024 * 1024);
    if (!environ)
        return {};
    for (const QByteArray& entry : environ->split('\0'))
        if (entry.startsWith("APPIMAGE="))
            return QDir::cleanPath(QFile::decodeName(entry.mid(9)));
    return {};
}

// The snap a process runs in. snapd puts every process of a snap in a "snap.NAME.…" control group,
// which also names the snap of a program run from its base snap (/snap/core22/…) and the instance
// ("discord_work") of a snap installed twice, whose mount it sees where the first one's lies; a
// process whose executable lies in no snap mount is no snap's.
QString snapOf(const QString& procDir, const QString& exe)
{
    QString mounted;
    for (const QLatin1String mount : kSnapMounts)
        if (exe.startsWith(mount))
            mounted = exe.mid(mount.size()).section(QLatin1Char('/'), 0, 0);
    if (mounted.isEmpty())
        return {};
    if (const auto groups = procFile(procDir, "cgroup", 64 * 1024)) {
        static const QRegularExpression re(
            QStringLiteral("/snap\\.([a-z0-9][a-z0-9-]*(?:_[a-z0-9]{1,10})?)\\.[^/\\n]*$"),
            QRegularExpression::MultilineOption);
        if (const auto m = re.match(QString::fromUtf8(*groups)); m.hasMatch())
            return m.captured(1);
    }
    return mounted;
}

// A path's cleaned form with its links resolved where it exists.
QString resolvedPath(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(path) : real;
}

// What the command line starts, with a script or program named relative to the working folder made
// absolute; a bare program name stays as written (its executable says where it is). Links are not
// resolved here: a match compares the path it was given and the one its links lead to.
LaunchCommand launchOf(const QString& procDir)
{
    const auto cmdline = procFile(procDir, "cmdline", 256 * 1024);
    if (!cmdline || cmdline->isEmpty())
        return {};
    QStringList argv;
    for (const QByteArray& arg : cmdline->split('\0'))
        argv << QFile::decodeName(arg);
    // The line ends with a NUL, which leaves one empty word behind.
    if (argv.size() > 1 && argv.last().isEmpty())
        argv.removeLast();
    LaunchCommand launch = LaunchCommand::of(argv);
    const bool file = launch.kind == LaunchCommand::Kind::Script ||
                      (launch.kind == LaunchCommand::Kind::Program && launch.name.contains(QLatin1Char('/')));
    if (!file)
        return launch;
    if (QDir::isRelativePath(launch.name)) {
        const QString cwd = QFile::symLinkTarget(procDir + QStringLiteral("/cwd"));
        if (cwd.isEmpty())
            return launch;
        launch.name = cwd + QLatin1Char('/') + launch.name;
    }
    launch.name = QDir::cleanPath(launch.name);
    return launch;
}

bool within(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder) && path.size() > folder.size() &&
           path.at(folder.size()) == QLatin1Char('/');
}

bool startsAFile(const LaunchCommand& launch)
{
    return launch.kind == LaunchCommand::Kind::Script || launch.kind == LaunchCommand::Kind::Program;
}

// The file a launcher starts, in its written and its resolved form; empty when it starts no file of
// its own (an interpreter alone, a module, a name not yet looked up).
QStringList launchedFile(const LaunchCommand& launch)
{
    if (!startsAFile(launch) || !QDir::isAbsolutePath(launch.name) || LaunchCommand::isInterpreter(launch.name))
        return {};
    const QString clean = QDir::cleanPath(launch.name);
    const QString real = resolvedPath(clean);
    return real == clean ? QStringList{clean} : QStringList{clean, real};
}

QString fileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

bool RunningApps::Match::distinct() const
{
    if (!bundleId.isEmpty() || !flatpakId.isEmpty() || !appImage.isEmpty() || !folder.isEmpty() || !snap.isEmpty())
        return true;
    if (!program.isEmpty() && !LaunchCommand::isInterpreter(program))
        return true;
    if (!exeName.isEmpty() && !LaunchCommand::isInterpreter(exeName))
        return true;
    switch (launch.kind) {
    case LaunchCommand::Kind::Flatpak:
    case LaunchCommand::Kind::Snap:
        return !launch.name.isEmpty();
    case LaunchCommand::Kind::Program:
    case LaunchCommand::Kind::Script:
        return !launchedFile(launch).isEmpty();
    case LaunchCommand::Kind::Module:
    case LaunchCommand::Kind::Steam:
    case LaunchCommand::Kind::Unknown:
        return false;
    }
    return false;
}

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
        QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (exe.isEmpty())
            continue;
        // A program replaced while it runs (a package upgrade) reads "… (deleted)".
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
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
        // The AppImage runtime runs the program from its mount, named ".mount_<name>…", or from a
        // folder it extracted itself to. Its file is kept as the kernel knows it, links resolved,
        // whichever path the runtime passed on.
        if (exe.contains(QLatin1String("/.mount_")) || exe.contains(QLatin1String("/appimage_extracted_")))
            if (const QString image = appImageOf(dir); !image.isEmpty())
                app.appImage = resolvedPath(image);
        const QString info = dir + QStringLiteral("/root/.flatpak-info");
        if (QFileInfo::exists(info))
            if (const auto text = SafeRead::file(info, 64 * 1024))
                app.flatpakId = Flatpaks::sandboxAppId(*text);
        app.snap = snapOf(dir, exe);
        app.launch = launchOf(dir);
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
    // Resolved once per question, not once per process.
    QString program;
    if (!match.program.isEmpty() && !LaunchCommand::isInterpreter(match.program)) {
        program = resolvedPath(match.program);
        if (LaunchCommand::isInterpreter(program))
            program.clear();
    }
    // An AppImage manager may keep the file behind a link; the process names the file itself.
    const QString appImage = match.appImage.isEmpty() ? QString() : resolvedPath(match.appImage);
    const QString exeName = LaunchCommand::isInterpreter(match.exeName) ? QString() : match.exeName;
    const QStringList file = launchedFile(match.launch);
    const bool sandboxLaunch =
        match.launch.kind == LaunchCommand::Kind::Flatpak || match.launch.kind == LaunchCommand::Kind::Snap;
    const QString sandboxName = sandboxLaunch ? match.launch.name : QString();

    QList<App> out;
    for (const App& a : m_apps) {
        // A snap's folder also holds what another instance of it and the snaps built on it run.
        const bool anotherSnap = !match.snap.isEmpty() && !a.snap.isEmpty() && a.snap != match.snap;
        bool found = (!match.bundleId.isEmpty() && a.bundleId.compare(match.bundleId, Qt::CaseInsensitive) == 0) ||
                     (!match.flatpakId.isEmpty() && a.flatpakId == match.flatpakId) ||
                     (!appImage.isEmpty() && (a.appImage == appImage || a.appImage == match.appImage)) ||
                     (!program.isEmpty() && a.exe == program) || (!anotherSnap && within(a.exe, match.folder)) ||
                     (!match.snap.isEmpty() && a.snap == match.snap) ||
                     (!exeName.isEmpty() && fileName(a.exe).compare(exeName, Qt::CaseInsensitive) == 0);
        // The same script or program, by what the process started or by its executable; both
        // running python3 says nothing.
        if (!found && !file.isEmpty())
            found = file.contains(a.exe) || (startsAFile(a.launch) && file.contains(a.launch.name));
        if (!found && !sandboxName.isEmpty()) {
            const bool flatpak = match.launch.kind == LaunchCommand::Kind::Flatpak;
            found = (flatpak ? a.flatpakId : a.snap) == sandboxName ||
                    (a.launch.kind == match.launch.kind && a.launch.name == sandboxName);
        }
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
