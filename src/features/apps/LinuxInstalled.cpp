// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/LinuxInstalled.h"

#include "features/apps/LeftoverFinder.h"
#include "features/apps/LinuxRelated.h"
#include "platform/AppImages.h"
#include "platform/Flatpaks.h"
#include "platform/Mounts.h"
#include "platform/SafeRead.h"
#include "platform/XdgUserDirs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <sys/stat.h>

namespace tidora {

namespace {

using Presence = LinuxInstalled::Presence;

QString installedStem(const QString& desktopId)
{
    return desktopId.endsWith(QLatin1String(".desktop")) ? desktopId.chopped(8) : desktopId;
}

// A stat that tells "not there" from "cannot look".
Presence installedStat(const QString& path, bool wantDir = false)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return !wantDir || S_ISDIR(st.st_mode) ? Presence::present : Presence::absent;
    return errno == ENOENT || errno == ENOTDIR ? Presence::absent : Presence::unknown;
}

// Present wins; absent only when every place says so.
Presence presenceOfAny(std::initializer_list<Presence> answers)
{
    bool unknown = false;
    for (const Presence p : answers) {
        if (p == Presence::present)
            return p;
        unknown = unknown || p == Presence::unknown;
    }
    return unknown ? Presence::unknown : Presence::absent;
}

bool isReverseDomainName(const QString& name)
{
    return name.count(QLatin1Char('.')) >= 2 && LeftoverFinder::isPlausibleBundleID(name);
}

QStringList installedChildFolders(const QString& dir)
{
    return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// fstab's mount points that nothing is mounted at now, as written and under the stand-in root.
QStringList unmountedDisks(const QString& sys)
{
    const auto fstab = SafeRead::file(sys + QStringLiteral("/etc/fstab"), 1024 * 1024);
    if (!fstab)
        return {};
    QSet<QByteArray> mounted;
    for (const Mounts::Mount& m : Mounts::read())
        mounted.insert(m.point);
    QStringList out;
    for (const QByteArray& point : Mounts::fstabPoints(*fstab)) {
        const QString p = QDir::cleanPath(QFile::decodeName(point));
        if (p == QLatin1String("/") || mounted.contains(point) || mounted.contains(QFile::encodeName(sys + p)))
            continue;
        out << p;
        if (!sys.isEmpty())
            out << sys + p;
    }
    return out;
}

} // namespace

QString LinuxInstalled::normalized(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

QStringList LinuxInstalled::domainWords(const QString& reverseDomain)
{
    static const QSet<QString> generic{
        QStringLiteral("app"),      QStringLiteral("apps"),  QStringLiteral("desktop"),
        QStringLiteral("client"),   QStringLiteral("linux"), QStringLiteral("gui"),
        QStringLiteral("electron"), QStringLiteral("tauri"), QStringLiteral("application")};
    QStringList words;
    const QStringList parts = reverseDomain.toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    static const QRegularExpression pieces(QStringLiteral("[-_]"));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QStringList candidates{parts[i]};
        candidates << parts[i].split(pieces, Qt::SkipEmptyParts);
        for (const QString& c : std::as_const(candidates)) {
            const QString word = normalized(c);
            if (word.size() >= 2 && !generic.contains(word) && !words.contains(word))
                words << word;
        }
    }
    return words;
}

QStringList LinuxInstalled::namesOf(const Launcher& l)
{
    QStringList names{installedStem(l.file.id), l.entry.name, l.entry.value(QStringLiteral("Name"))};
    for (const char* key : {"StartupWMClass", "X-Flatpak", "X-SnapInstanceName"})
        names << l.entry.value(QLatin1String(key));
    if (!l.entry.icon.contains(QLatin1Char('/')))
        names << l.entry.icon;
    const QString base = l.launch.name.section(QLatin1Char('/'), -1);
    switch (l.launch.kind) {
    case LaunchCommand::Kind::Program:
        names << (AppImages::hasAppImageName(base) ? AppImages::fromFileName(base).name : base);
        break;
    case LaunchCommand::Kind::Script:
        names << base.section(QLatin1Char('.'), 0, 0);
        break;
    case LaunchCommand::Kind::Flatpak:
    case LaunchCommand::Kind::Snap:
        names << l.launch.name;
        break;
    default:
        break;
    }
    for (const QString& type : l.entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (type.startsWith(QLatin1String("x-scheme-handler/")))
            names << type.mid(qsizetype(qstrlen("x-scheme-handler/")));
    names.removeAll(QString());
    return names;
}

void LinuxInstalled::know(const QString& name)
{
    const QString n = normalized(name);
    if (n.size() < 2)
        return;
    m_names.insert(n);
    m_appNames.insert(n);
    if (isReverseDomainName(name)) {
        m_ids.insert(name.toLower());
        const QString last = normalized(name.section(QLatin1Char('.'), -1));
        if (last.size() >= 2) {
            m_names.insert(last);
            m_appNames.insert(last);
        }
    }
}

LinuxInstalled LinuxInstalled::read(const AppSources& sources,
                                    const std::function<std::optional<PackageDatabase>()>& packages,
                                    const QString& language)
{
    LinuxInstalled in;
    in.m_sources = sources;
    const AppSources& s = in.m_sources;
    in.m_unmounted = unmountedDisks(s.systemRoot);
    const QString userApps = QDir::cleanPath(s.userApplications());
    const QString userAutostart = QDir::cleanPath(s.userAutostart());
    QStringList folders = s.applicationFolders();
    const QStringList autostart = s.autostartFolders();
    folders << autostart;
    for (const QString& folder : std::as_const(folders)) {
        const bool isAutostart = autostart.contains(folder);
        for (const DesktopEntries::File& f : DesktopEntries::filesIn(folder)) {
            auto entry = DesktopEntry::read(f.path, language);
            if (!entry || entry->hidden || entry->type != QLatin1String("Application"))
                continue;
            Launcher l;
            l.file = f;
            l.user = f.folder == userApps || f.folder == userAutostart;
            l.autostart = isAutostart;
            l.launch = in.resolved(entry->launch());
            l.entry = std::move(*entry);
            in.m_launchers << std::move(l);
        }
    }
    for (const QString& installation : s.flatpakInstallations)
        for (const QString& id : installedChildFolders(installation + QStringLiteral("/app")))
            if (Flatpaks::isInstalled(installation, id)) {
                in.know(id);
                in.m_ids.insert(id.toLower());
            }
    for (const QString& mount : s.snapMounts)
        for (const QString& name : installedChildFolders(mount))
            if (installedStat(mount + QLatin1Char('/') + name + QStringLiteral("/current")) == Presence::present) {
                in.know(name);
                in.m_ids.insert(name.toLower());
            }

    // AppImages where their managers keep them and where the user's launchers say they are. A
    // launcher's folder counts whole unless it is the home or one of the user's own folders
    // (Downloads, Desktop…): there only the files launchers start are applications, the others
    // are downloads like any.
    in.m_appImageFolders = s.appImageFolders;
    QStringList userFolders = XdgUserDirs::read(s.home);
    userFolders << s.home << s.home + QStringLiteral("/Downloads") << s.home + QStringLiteral("/Desktop");
    QStringList started;
    for (const Launcher& l : std::as_const(in.m_launchers)) {
        if (!l.user || l.launch.kind != LaunchCommand::Kind::Program || !l.launch.name.startsWith(QLatin1Char('/')))
            continue;
        // By its name alone: reading every launcher's program for the mark would cost a read each.
        if (!AppImages::hasAppImageName(l.launch.name))
            continue;
        const QString file = QDir::cleanPath(l.launch.name);
        const QString folder = QFileInfo(file).path();
        if (userFolders.contains(folder)) {
            if (!started.contains(file) && QFileInfo(file).isFile())
                started << file;
        } else if (!in.m_appImageFolders.contains(folder)) {
            in.m_appImageFolders << folder;
        }
    }
    in.m_appImages = AppImages::findIn(in.m_appImageFolders);
    for (const QString& file : std::as_const(started))
        if (!in.m_appImages.contains(file))
            in.m_appImages << file;
    for (const QString& image : std::as_const(in.m_appImages))
        in.know(AppImages::fromFileName(QFileInfo(image).fileName()).name);

    for (Launcher& l : in.m_launchers) {
        l.presence = in.of(l.launch);
        // The system's entries belong to something installed whatever they start; the user's own
        // only while what they start is there or cannot be told gone.
        if (!l.user || l.presence != Presence::absent) {
            for (const QString& name : namesOf(l))
                in.know(name);
            in.m_ids.insert(installedStem(l.file.id).toLower());
        }
    }
    if (packages) {
        in.m_packages = packages();
        in.m_packagesUnknown =
            !in.m_packages &&
            installedStat(s.system(QString::fromLatin1(PackageDatabase::kStatusFile))) != Presence::absent;
    }
    if (in.m_packages)
        for (const QString& name : in.m_packages->names())
            if (const QString n = normalized(name.section(QLatin1Char(':'), 0, 0)); n.size() >= 2)
                in.m_names.insert(n);
    return in;
}

LinuxInstalled::Presence LinuxInstalled::path(const QString& absolute) const
{
    if (!absolute.startsWith(QLatin1Char('/')))
        return Presence::unknown;
    // A program on a removable volume may only be unplugged.
    for (const char* mounts : {"/media/", "/mnt/", "/run/media/", "/Volumes/"})
        if (absolute.startsWith(QLatin1String(mounts)))
            return Presence::unknown;
    const auto at = [this](const QString& p) {
        const Presence answer = installedStat(p);
        return answer == Presence::absent && outOfReach(p) ? Presence::unknown : answer;
    };
    const Presence here = at(absolute);
    const QString& sys = m_sources.systemRoot;
    if (sys.isEmpty() || absolute.startsWith(sys + QLatin1Char('/')) ||
        absolute.startsWith(m_sources.home + QLatin1Char('/')))
        return here;
    return presenceOfAny({here, at(sys + absolute)});
}

bool LinuxInstalled::outOfReach(const QString& absolute) const
{
    for (const QString& disk : m_unmounted)
        if (absolute.startsWith(disk + QLatin1Char('/')))
            return true;
    // The nearest folder on the way that is there: a link to nothing is a volume that is not there.
    for (QString up = QFileInfo(absolute).path(); up.size() > 1; up = QFileInfo(up).path()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(up).constData(), &st) != 0)
            continue;
        return S_ISLNK(st.st_mode) && installedStat(up) == Presence::absent;
    }
    return false;
}

LinuxInstalled::Presence LinuxInstalled::from(const QString& source, Presence answer) const
{
    if (answer != Presence::absent || !m_sources.declared.contains(source))
        return answer;
    const QDir folder(source);
    return folder.isReadable() && !folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
               ? answer
               : Presence::unknown;
}

LaunchCommand LinuxInstalled::resolve(const LaunchCommand& launch, const AppSources& sources)
{
    if (launch.kind != LaunchCommand::Kind::Program && launch.kind != LaunchCommand::Kind::Script)
        return launch;
    LaunchCommand out = launch;
    if (launch.name.startsWith(QLatin1Char('/'))) {
        const QString& sys = sources.systemRoot;
        if (!sys.isEmpty() && installedStat(launch.name) != Presence::present &&
            installedStat(sys + launch.name) == Presence::present)
            out.name = QDir::cleanPath(sys + launch.name);
        return out;
    }
    if (launch.kind == LaunchCommand::Kind::Script || launch.name.contains(QLatin1Char('/')))
        return out;
    if (const QString found = DesktopEntry::resolveProgram(launch.name, sources.searchPath); !found.isEmpty())
        out.name = QDir::cleanPath(found);
    return out;
}

bool LinuxInstalled::sameTarget(const LaunchCommand& a, const LaunchCommand& b)
{
    if (a.kind != b.kind || a.name.isEmpty() || a.name != b.name)
        return false;
    switch (a.kind) {
    case LaunchCommand::Kind::Program:
        return a.name.startsWith(QLatin1Char('/')) && !LaunchCommand::isInterpreter(a.name);
    case LaunchCommand::Kind::Script:
        return a.name.startsWith(QLatin1Char('/'));
    case LaunchCommand::Kind::Flatpak:
    case LaunchCommand::Kind::Snap:
        return true;
    default:
        return false;
    }
}

LinuxInstalled::Presence LinuxInstalled::of(const LaunchCommand& launch) const
{
    switch (launch.kind) {
    case LaunchCommand::Kind::Program: {
        const LaunchCommand r = resolved(launch);
        if (r.name.startsWith(QLatin1Char('/')))
            return path(r.name);
        if (r.name.isEmpty() || r.name.contains(QLatin1Char('/')))
            return Presence::unknown;
        return m_sources.searchComplete ? Presence::absent : Presence::unknown;
    }
    case LaunchCommand::Kind::Script:
        return launch.name.startsWith(QLatin1Char('/')) ? path(launch.name) : Presence::unknown;
    case LaunchCommand::Kind::Flatpak:
        return flatpak(launch.name);
    case LaunchCommand::Kind::Snap:
        return snap(launch.name);
    case LaunchCommand::Kind::Steam: {
        // A game lives in Steam's library, which is not for Tidora to judge: never gone.
        LaunchCommand steam;
        steam.kind = LaunchCommand::Kind::Program;
        steam.name = launch.interpreter;
        return of(steam) == Presence::present ? Presence::present : Presence::unknown;
    }
    case LaunchCommand::Kind::Module:
    case LaunchCommand::Kind::Unknown:
        break;
    }
    return Presence::unknown;
}

LinuxInstalled::Presence LinuxInstalled::flatpak(const QString& id) const
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return Presence::unknown;
    bool unknown = false;
    for (const QString& installation : m_sources.flatpakInstallations) {
        const Presence p =
            from(installation,
                 installedStat(installation + QStringLiteral("/app/") + id + QStringLiteral("/current/active"), true));
        if (p == Presence::present)
            return p;
        unknown = unknown || p == Presence::unknown;
    }
    return unknown ? Presence::unknown : Presence::absent;
}

LinuxInstalled::Presence LinuxInstalled::snap(const QString& name) const
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return Presence::unknown;
    bool unknown = false;
    for (const QString& mount : m_sources.snapMounts) {
        const Presence p = from(mount, installedStat(mount + QLatin1Char('/') + name + QStringLiteral("/current")));
        if (p == Presence::present)
            return p;
        unknown = unknown || p == Presence::unknown;
    }
    return unknown ? Presence::unknown : Presence::absent;
}

bool LinuxInstalled::mayOwn(const QString& name) const
{
    const QString lower = name.toLower();
    if (lower.isEmpty() || LinuxRelated::isSharedName(lower) || m_packagesUnknown)
        return true;
    if (isReverseDomainName(lower)) {
        for (const QString& id : m_ids)
            if (lower == id || lower.startsWith(id + QLatin1Char('.')) || id.startsWith(lower + QLatin1Char('.')))
                return true;
        // An id the package database's files carry, or one of three parts or more it begins with.
        if (m_packages) {
            if (m_packages->knowsId(lower))
                return true;
            for (qsizetype dot = lower.indexOf(QLatin1Char('.')); dot >= 0;
                 dot = lower.indexOf(QLatin1Char('.'), dot + 1))
                if (lower.left(dot).count(QLatin1Char('.')) >= 2 && m_packages->knowsId(lower.left(dot)))
                    return true;
        }
        for (const QString& word : domainWords(lower))
            if (m_names.contains(word))
                return true;
        return false;
    }
    // `zoomus.conf` is named `zoomus`.
    const QString stem = lower.section(QLatin1Char('.'), 0, 0);
    for (const QString& n : {normalized(lower), normalized(stem)})
        if (!n.isEmpty() && m_names.contains(n))
            return true;
    return !DesktopEntry::resolveProgram(stem, m_sources.searchPath).isEmpty();
}

bool LinuxInstalled::nameClashes(const QString& word) const
{
    const QString n = normalized(word);
    if (n.isEmpty())
        return true;
    for (const QString& theirs : m_appNames)
        if (theirs.startsWith(n) || n.startsWith(theirs))
            return true;
    return false;
}

} // namespace tidora
