// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxMetadata.h"

#include "platform/CreationDate.h"

#include "platform/Plist.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace tidora {

namespace {
QDateTime fromTimestamp(qint64 sec, quint32 nsec)
{
    return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000);
}

// A boolean as macOS stores it in an attribute (a binary property list) or as plain text.
std::optional<bool> parseFlag(const QByteArray& raw)
{
    if (raw.startsWith("bplist") || raw.trimmed().startsWith("<?xml")) {
        const auto value = Plist::parse(raw);
        if (!value)
            return std::nullopt;
        if (value->typeId() == QMetaType::Bool)
            return value->toBool();
        if (value->typeId() == QMetaType::LongLong)
            return value->toLongLong() != 0;
        return std::nullopt;
    }
    const QByteArray text = raw.trimmed().toLower();
    if (text == "1" || text == "true" || text == "yes")
        return true;
    if (text == "0" || text == "false" || text == "no")
        return false;
    return std::nullopt;
}
} // namespace

const LinuxMetadata& LinuxMetadata::instance()
{
    static const LinuxMetadata metadata;
    return metadata;
}

std::optional<QByteArray> LinuxMetadata::attribute(const QString& path, const char* name, bool followLinks)
{
    const auto get = followLinks ? ::getxattr : ::lgetxattr;
    const QByteArray native = QFile::encodeName(path);
    QByteArray value(256, Qt::Uninitialized);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t n = get(native.constData(), name, value.data(), size_t(value.size()));
        if (n >= 0) {
            value.truncate(qsizetype(n));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
        const ssize_t needed = get(native.constData(), name, nullptr, 0);
        if (needed < 0)
            return std::nullopt;
        value.resize(qsizetype(needed) + 1);
    }
    return std::nullopt;
}

std::optional<QDateTime> LinuxMetadata::dateAdded(const QString& path) const
{
    // A copied-in or downloaded file gets a fresh birth time but keeps its modification time.
    return CreationDate::of(path);
}

std::optional<QDateTime> LinuxMetadata::lastUsed(const QString& path) const
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return fromTimestamp(st.st_atim.tv_sec, quint32(st.st_atim.tv_nsec));
}

QStringList LinuxMetadata::whereFroms(const QString& path) const
{
    QStringList list;
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        const auto v = attribute(path, name);
        if (v && !v->isEmpty())
            list << QString::fromUtf8(*v);
    }
    return list;
}

std::optional<QByteArray> LinuxMetadata::quarantine(const QString& path) const
{
    return attribute(path, "user.com.apple.quarantine", true);
}

std::optional<bool> LinuxMetadata::isScreenCapture(const QString& path) const
{
    const auto v = attribute(path, "user.com.apple.metadata:kMDItemIsScreenCapture");
    return v ? parseFlag(*v) : std::nullopt;
}

} // namespace tidora
