// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OrdinaryUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::test {

namespace {

/// The first folder on the way down to `path` that others may not pass through; empty when none.
QString blockedOn(const QString& path)
{
    QString walked;
    for (const QString& part : QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        struct stat st {};
        if (::stat(QFile::encodeName(walked).constData(), &st) != 0)
            break; // made later, with a mode we choose
        if (!(st.st_mode & S_IXOTH))
            return walked;
    }
    return {};
}

QString describe(const QString& folder)
{
    struct stat st {};
    ::stat(QFile::encodeName(folder).constData(), &st);
    return QStringLiteral("%1 (mode %2)").arg(folder).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

/// Our own folder in the temporary folder, open for others to pass through; refuses one that is a
/// link or belongs to someone else.
QString ownTempRoot()
{
    const QString root = QDir::tempPath() + QStringLiteral("/tidora-test-homes-%1").arg(::geteuid());
    const QByteArray raw = QFile::encodeName(root);
    ::mkdir(raw.constData(), 0711);
    struct stat st {};
    if (::lstat(raw.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    ::chmod(raw.constData(), 0711);
    return root;
}

/// The program's link, named after the process that made it and removed when that process ends.
struct ProgramLink {
    QString path;
    ~ProgramLink()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

/// Removes the links left by processes that ended without removing theirs (a crash).
void sweepEndedLinks(const QString& root)
{
    const QStringList names = QDir(root).entryList({QStringLiteral("program-*")}, QDir::Files | QDir::System);
    for (const QString& name : names) {
        const int pid = name.section(QLatin1Char('-'), 1, 1).toInt();
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(root + QLatin1Char('/') + name);
    }
}

} // namespace

QString ordinaryUserRoot(QString* why)
{
    const QString testRoot = QStringLiteral(TIDORA_TEST_ROOT);
    const QString blocked = blockedOn(testRoot);
    if (blocked.isEmpty())
        return testRoot;
    const QString temp = ownTempRoot();
    if (!temp.isEmpty() && blockedOn(temp).isEmpty())
        return temp;
    if (why)
        *why = QStringLiteral("no folder an ordinary user can enter for the test homes: %1 closes the way to %2, "
                              "and %3 is not usable")
                   .arg(describe(blocked), testRoot, QDir::tempPath());
    return {};
}

QString ordinaryUserProgram(QString* why)
{
    const QString self = QCoreApplication::applicationFilePath();
    if (blockedOn(self).isEmpty())
        return self;
    static ProgramLink link;
    if (!link.path.isEmpty())
        return link.path;
    const QString root = ordinaryUserRoot(why);
    if (root.isEmpty())
        return {};
    sweepEndedLinks(root);
    const QString path = root + QStringLiteral("/program-%1-%2").arg(::getpid()).arg(QFileInfo(self).fileName());
    QFile::remove(path);
    // A link costs nothing; a copy only when the two lie on different file systems.
    if (::link(QFile::encodeName(self).constData(), QFile::encodeName(path).constData()) != 0 &&
        !(QFile::copy(self, path) && ::chmod(QFile::encodeName(path).constData(), 0755) == 0)) {
        if (why)
            *why = QStringLiteral("%1 is out of an ordinary user's reach (%2), and no copy could be placed in %3: %4")
                       .arg(self, describe(blockedOn(self)), root, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(path);
        return {};
    }
    link.path = path;
    return path;
}

} // namespace tidora::test
