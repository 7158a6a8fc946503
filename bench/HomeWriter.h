// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tidora::bench {

// Writes a generated home: folders of small files (every eighth with a little data), files of a
// given size, bundles with an Info.plist. Every byte is allocated.
class HomeWriter {
public:
    explicit HomeWriter(QString root) : m_root(std::move(root)) {}

    bool file(const QString& rel, qint64 bytes)
    {
        const QString path = m_root + QLatin1Char('/') + rel;
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok = bytes == 0 || ::posix_fallocate(fd, 0, bytes) == 0;
        ::close(fd);
        ++m_written;
        return ok;
    }
    bool text(const QString& rel, const QByteArray& content)
    {
        QFile f(m_root + QLatin1Char('/') + rel);
        QDir().mkpath(f.fileName().section(QLatin1Char('/'), 0, -2));
        ++m_written;
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    // `count` files spread 50 to a folder below `folder`.
    void many(const QString& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            file(QStringLiteral("%1/p%2/f%3.dat").arg(folder).arg(i / 50).arg(i % 50), i % 8 == 0 ? 4096 : 0);
    }
    // `count` files of `bytes` each, spread 50 to a folder below `folder`.
    void sized(const QString& folder, int count, qint64 bytes)
    {
        for (int i = 0; i < count; ++i)
            file(QStringLiteral("%1/%2/f%3").arg(folder).arg(i / 50, 2, 16, QLatin1Char('0')).arg(i % 50), bytes);
    }
    void bundle(const QString& rel, const QString& id, int daysSinceUse)
    {
        const QString name = rel.section(QLatin1Char('/'), -1).chopped(4);
        text(rel + QStringLiteral("/Contents/Info.plist"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            "<key>CFBundleIdentifier</key><string>%1</string>"
                            "<key>CFBundleName</key><string>%2</string>"
                            "<key>CFBundleExecutable</key><string>%2</string>"
                            "<key>CFBundleShortVersionString</key><string>1.0</string></dict></plist>\n")
                 .arg(id, name)
                 .toUtf8());
        const QString exe = rel + QStringLiteral("/Contents/MacOS/") + name;
        file(exe, 256 << 10);
        many(rel + QStringLiteral("/Contents/Resources"), 100);
        const qint64 used = QDateTime::currentSecsSinceEpoch() - qint64(daysSinceUse) * 86400;
        const struct timespec times[2] = {{used, 0}, {used, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(m_root + QLatin1Char('/') + exe).constData(), times, 0);
    }
    // A file the browser saved: where it came from is recorded with it.
    bool download(const QString& rel, qint64 bytes)
    {
        const QByteArray origin = "https://example.com/download";
        return file(rel, bytes) && ::setxattr(QFile::encodeName(m_root + QLatin1Char('/') + rel).constData(),
                                              "user.xdg.origin.url", origin.constData(), size_t(origin.size()), 0) == 0;
    }
    int written() const { return m_written; }

private:
    QString m_root;
    int m_written = 0;
};

} // namespace tidora::bench
