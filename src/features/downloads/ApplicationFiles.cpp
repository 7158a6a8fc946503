// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/ApplicationFiles.h"

#include "platform/AppImages.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

namespace tidora {

namespace {

QString resolvedFile(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Every file a launcher names as what it starts: what Exec runs once its wrappers are looked
// through, and TryExec; relative scripts against the entry's working folder, bare program names on
// the search path.
QStringList startedBy(const DesktopEntry& entry, const QStringList& searchPath)
{
    QStringList files;
    const auto add = [&](const QString& named, bool program) {
        if (named.isEmpty())
            return;
        QString path = named;
        if (!QDir::isAbsolutePath(named)) {
            const QString workingFolder = entry.value(QStringLiteral("Path"));
            if (named.contains(QLatin1Char('/')) || !program)
                path = QDir::isAbsolutePath(workingFolder) ? workingFolder + QLatin1Char('/') + named : QString();
            else
                path = DesktopEntry::resolveProgram(named, searchPath);
        }
        if (const QString file = resolvedFile(path); !file.isEmpty())
            files << file;
    };
    const LaunchCommand launch = entry.launch();
    if (launch.kind == LaunchCommand::Kind::Program || launch.kind == LaunchCommand::Kind::Script)
        add(launch.name, launch.kind == LaunchCommand::Kind::Program);
    add(entry.tryExec, true);
    return files;
}

} // namespace

ApplicationFiles::ApplicationFiles(Sources sources) : m_sources(std::move(sources)) {}

QHash<QString, QString> ApplicationFiles::programsOf(const QList<InstalledApp>& apps)
{
    QHash<QString, QString> programs;
    for (const InstalledApp& app : apps)
        for (const QString& path : {app.kind == AppKind::appImage ? app.url : QString(), app.program})
            if (const QString file = resolvedFile(path); !file.isEmpty() && !programs.contains(file))
                programs.insert(file, app.name);
    return programs;
}

void ApplicationFiles::load() const
{
    m_loaded = true;
    m_started = m_sources.programs;
    // Applications folders and autostart folders each as the desktop sees them: an entry hidden by
    // one of the same ID earlier starts nothing.
    for (const QStringList& folders : {m_sources.places.applicationFolders(), m_sources.places.autostartFolders()})
        for (const DesktopEntries::File& f : DesktopEntries::files(folders)) {
            const auto entry = DesktopEntry::read(f.path);
            if (!entry || entry->hidden)
                continue;
            for (const QString& file : startedBy(*entry, m_sources.places.searchPath))
                if (!m_started.contains(file))
                    m_started.insert(file, entry->name);
        }
}

std::optional<QString> ApplicationFiles::applicationAt(const QString& path) const
{
    const QString file = resolvedFile(path);
    if (file.isEmpty())
        return std::nullopt;
    if (!m_loaded)
        load();
    if (const auto it = m_started.constFind(file); it != m_started.cend())
        return *it;
    if (!m_running)
        m_running = m_sources.running ? m_sources.running() : RunningApps::snapshot();
    for (const RunningApps::App& app : m_running->apps()) {
        const bool script =
            app.launch.kind == LaunchCommand::Kind::Script || app.launch.kind == LaunchCommand::Kind::Program;
        if (resolvedFile(app.appImage) == file || app.exe == file ||
            (script && QDir::isAbsolutePath(app.launch.name) && resolvedFile(app.launch.name) == file)) {
            const QString name = AppImages::fromFileName(QFileInfo(file).fileName()).name;
            return name.isEmpty() ? QFileInfo(file).fileName() : name;
        }
    }
    return std::nullopt;
}

} // namespace tidora
