// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyDirReader.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tidora::test {

// Wraps the Linux directory calls so that a test can make chosen opens fail or run code just
// before an open or a stat. The setup methods fill tables keyed by file-name bytes, and openDir
// and statAt look them up under the same mutex before passing on to LinuxDirReader. A refusal
// stays in force for later opens, while a hook is used up by its first match. Two free helpers
// measure a tree with du and write files with raw-byte names.
void FaultyDirReader::refuse(const QString& path, int error)
{
    std::lock_guard guard(m_lock);
    m_refused.insert(QFile::encodeName(path), error);
}

void FaultyDirReader::beforeOpen(const QString& path, std::function<void()> hook)
{
    std::lock_guard guard(m_lock);
    m_beforeOpen.insert(QFile::encodeName(path), std::move(hook));
}

void FaultyDirReader::beforeStat(const QByteArray& name, std::function<void()> hook)
{
    std::lock_guard guard(m_lock);
    m_beforeStat.insert(name, std::move(hook));
}

int FaultyDirReader::refusals() const
{
    std::lock_guard guard(m_lock);
    return m_refusals;
}

int FaultyDirReader::openDir(int parentFd, const char* name, std::string_view path) const
{
    const QByteArray key(path.data(), qsizetype(path.size()));
    std::function<void()> hook;
    {
        std::lock_guard guard(m_lock);
        hook = m_beforeOpen.take(key);
        if (const auto it = m_refused.constFind(key); it != m_refused.constEnd()) {
            ++m_refusals;
            errno = it.value();
            return -1;
        }
    }
    // Runs after the lock is released, so the hook may itself call refuse or beforeOpen; the mutex
    // is not recursive and would deadlock.
    if (hook)
        hook();
    return LinuxDirReader::openDir(parentFd, name, path);
}

int FaultyDirReader::statAt(int dirFd, const char* name, struct stat* st) const
{
    std::function<void()> hook;
    {
        std::lock_guard guard(m_lock);
        hook = m_beforeStat.take(QByteArray(name));
    }
    if (hook)
        hook();
    return LinuxDirReader::statAt(dirFd, name, st);
}

qint64 duBytes(const QString& path)
{
    QProcess du;
    // With -l a hard-linked file counts once per link. The output is the byte count, a tab and the
    // path, so the part before the first tab is the result.
    du.start(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("-l"), QStringLiteral("-B1"), path});
    if (!du.waitForFinished(120000))
        return -1;
    return du.readAllStandardOutput().split('\t').value(0).toLongLong();
}

QByteArray rawFile(const QString& folder, const QByteArray& name, qint64 bytes)
{
    const QByteArray full = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const QByteArray data(bytes, 'r');
        if (::write(fd, data.constData(), size_t(data.size())) != bytes)
            qWarning("short write to a raw-named file");
        ::fsync(fd);
        ::close(fd);
    }
    return full;
}

} // namespace tidora::test
