#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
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

} // namespace tidora::test
