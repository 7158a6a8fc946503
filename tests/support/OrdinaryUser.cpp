// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OrdinaryUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

/// Whether that user reaches `path` and may use it as `needs` (others' read and execute bits) says.
bool reachable(const QString& path, mode_t needs)
{
    struct stat st {};
    return blockedOn(QFileInfo(path).path()).isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           (st.st_mode & needs) == needs;
}

/// What this process placed for that user, named after it and removed when it ends.
struct Placed {
    QHash<QString, QString> bySource;
    ~Placed()
    {
        for (const QString& path : std::as_const(bySource))
            QFile::remove(path);
    }
};

/// Removes what processes that ended without removing theirs (a crash) placed.
void sweepEnded(const QString& root)
{
    const QStringList names =
        QDir(root).entryList({QStringLiteral("program-*"), QStringLiteral("file-*")}, QDir::Files | QDir::System);
    for (const QString& name : names) {
        const int pid = name.section(QLatin1Char('-'), 1, 1).toInt();
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(root + QLatin1Char('/') + name);
    }
}

/// `source` in `ordinaryUserRoot`, usable by that user as `needs` says: a link where the file's own
/// mode allows that and both lie on one file system (it costs nothing), else a copy given that mode.
QString placeForOrdinaryUser(const QString& source, const char* kind, mode_t needs, QString* why)
{
    static Placed placed;
    if (const auto known = placed.bySource.constFind(source); known != placed.bySource.constEnd())
        return *known;
    const QString root = ordinaryUserRoot(why);
    if (root.isEmpty())
        return {};
    sweepEnded(root);
    const QString path =
        root + QStringLiteral("/%1-%2-%3").arg(QLatin1String(kind)).arg(::getpid()).arg(QFileInfo(source).fileName());
    QFile::remove(path);
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(path);
    struct stat st {};
    const bool linkable = ::stat(from.constData(), &st) == 0 && (st.st_mode & needs) == needs;
    if (!(linkable && ::link(from.constData(), to.constData()) == 0) &&
        !(QFile::copy(source, path) && ::chmod(to.constData(), 0644 | (needs & S_IXOTH ? 0111 : 0)) == 0)) {
        if (why) {
            const QString blocked = blockedOn(QFileInfo(source).path());
            *why = QStringLiteral("%1 is out of an ordinary user's reach (%2), and no copy could be placed in %3: %4")
                       .arg(source, describe(blocked.isEmpty() ? source : blocked), root,
                            QString::fromLocal8Bit(std::strerror(errno)));
        }
        QFile::remove(path);
        return {};
    }
    placed.bySource.insert(source, path);
    return path;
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
    if (reachable(self, S_IROTH | S_IXOTH))
        return self;
    return placeForOrdinaryUser(self, "program", S_IROTH | S_IXOTH, why);
}

QString ordinaryUserFile(const QString& file, QString* why)
{
    if (reachable(file, S_IROTH))
        return file;
    return placeForOrdinaryUser(file, "file", S_IROTH, why);
}

} // namespace tidora::test
