// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CreationDate.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidora::CreationDate {

namespace {
QDateTime fromStatx(const struct statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}
} // namespace

std::optional<QDateTime> earlier(const std::optional<QDateTime>& birth, const std::optional<QDateTime>& modified)
{
    if (birth && modified)
        return std::min(*birth, *modified);
    return birth ? birth : modified;
}

std::optional<QDateTime> of(const QString& path)
{
    struct statx stx {};
    const QByteArray native = QFile::encodeName(path);
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BTIME | STATX_MTIME, &stx) !=
        0)
        return std::nullopt;
    std::optional<QDateTime> birth;
    std::optional<QDateTime> modified;
    // A zero birth time is what some file systems report for "unknown" even with the bit set.
    if ((stx.stx_mask & STATX_BTIME) && (stx.stx_btime.tv_sec != 0 || stx.stx_btime.tv_nsec != 0))
        birth = fromStatx(stx.stx_btime);
    if (stx.stx_mask & STATX_MTIME)
        modified = fromStatx(stx.stx_mtime);
    return earlier(birth, modified);
}

} // namespace tidora::CreationDate
