/*
 * Resolves the exe link of each process folder under procRoot and passes a sandbox's .flatpak-info
 * through flatpakId(), gathering the results in one set, so a single process can add up to three
 * names.
 */
#include "platform/LinuxProcesses.h"

#include "platform/FileIo.h"

#include <QDir>
#include <QFile>

namespace tidora::LinuxProcesses {

QString flatpakId(const QByteArray& info)
{
    // Each section header sets this flag anew, so a "name=" line outside [Application] is passed
    // over.
    bool application = false;
    for (const QByteArray& raw : info.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            application = line == "[Application]";
        else if (application && line.startsWith("name="))
            return QString::fromUtf8(line.mid(5).trimmed());
    }
    return {};
}

QSet<QString> names(const QString& procRoot)
{
    QSet<QString> out;
    const QStringList pids = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // /proc also holds folders that are no process, such as /proc/sys; only a name that parses
        // whole as a number is kept.
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        const QString base = procRoot + QLatin1Char('/') + pid;
        QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
        // The link reads empty for kernel threads, and for a process that ended after the folder
        // was listed.
        if (exe.isEmpty())
            continue;
        // An executable replaced while it runs reads "… (deleted)".
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        // "/snap/foo/12/bin/Bar" adds "bar" here and "foo" below: the leading slash makes section
        // 0 empty, so section 2 is the snap's name.
        out.insert(exe.section(QLatin1Char('/'), -1).toLower());
        if (exe.startsWith(QLatin1String("/snap/")))
            out.insert(exe.section(QLatin1Char('/'), 2, 2).toLower());
        // Only a sandbox holds this file at its root; it is a few hundred bytes.
        if (const auto info =
                FileIo::readRegular(QFile::encodeName(base + QStringLiteral("/root/.flatpak-info")), 64 * 1024))
            if (const QString id = flatpakId(*info); !id.isEmpty())
                out.insert(id.toLower());
    }
    return out;
}

} // namespace tidora::LinuxProcesses
