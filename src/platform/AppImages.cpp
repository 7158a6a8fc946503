// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppImages.h"

#include "platform/SafeRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::AppImages {

namespace {

bool isArchitecture(const QString& part)
{
    static const QStringList arches{QStringLiteral("x86_64"), QStringLiteral("x86-64"),  QStringLiteral("amd64"),
                                    QStringLiteral("x64"),    QStringLiteral("aarch64"), QStringLiteral("arm64"),
                                    QStringLiteral("armhf"),  QStringLiteral("armv7l"),  QStringLiteral("i386"),
                                    QStringLiteral("i686"),   QStringLiteral("x86"),     QStringLiteral("linux"),
                                    QStringLiteral("linux64")};
    return arches.contains(part, Qt::CaseInsensitive);
}

bool isVersionStart(const QString& part)
{
    static const QRegularExpression version(QStringLiteral("^[vV]?[0-9]"));
    return version.match(part).hasMatch();
}

} // namespace

bool hasAppImageName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".AppImage"), Qt::CaseInsensitive) &&
           fileName.size() > qsizetype(qstrlen(".AppImage"));
}

Named fromFileName(const QString& fileName)
{
    QString stem = fileName;
    if (hasAppImageName(stem))
        stem.chop(qsizetype(qstrlen(".AppImage")));
    // "x86_64" holds a separator itself: named otherwise while the stem is cut into parts.
    stem.replace(QLatin1String("x86_64"), QLatin1String("amd64"), Qt::CaseInsensitive);
    stem.replace(QLatin1String("x86-64"), QLatin1String("amd64"), Qt::CaseInsensitive);
    static const QRegularExpression separators(QStringLiteral("[-_ ]+"));
    QStringList parts = stem.split(separators, Qt::SkipEmptyParts);
    while (parts.size() > 1 && isArchitecture(parts.last()))
        parts.removeLast();
    qsizetype at = 1;
    while (at < parts.size() && !isVersionStart(parts[at]))
        ++at;
    Named named;
    named.name = parts.mid(0, at).join(QLatin1Char(' '));
    QStringList version = parts.mid(at);
    version.removeIf([](const QString& p) { return isArchitecture(p); });
    named.version = version.join(QLatin1Char('-'));
    if (named.version.size() > 1 && (named.version[0] == QLatin1Char('v') || named.version[0] == QLatin1Char('V')))
        named.version.remove(0, 1);
    if (named.name.isEmpty())
        named.name = fileName;
    return named;
}

bool hasMark(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 16)
        return false;
    const int fd = SafeRead::openAt(AT_FDCWD, native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    unsigned char head[16] = {};
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    return got == ssize_t(sizeof head) && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F' &&
           head[8] == 'A' && head[9] == 'I' && (head[10] == 1 || head[10] == 2);
}

QStringList findIn(const QStringList& folders)
{
    QStringList found;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
            if (hasAppImageName(name) ? QFileInfo(path).isFile() : hasMark(path))
                found << path;
        }
    }
    return found;
}

} // namespace tidora::AppImages
