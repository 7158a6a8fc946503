// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and describing the backups: the blocking half of BackupStore, run on the background pool.
#include "features/backups/BackupStore.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "platform/LinuxDirReader.h"
#include "platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tidora {

namespace {

struct Found {
    QString path;
    std::optional<QDateTime> modified;
    /// The folder's own blocks: all an empty folder measures.
    qint64 ownBytes = 0;
    DeviceBackup backup;
};

QDateTime modifiedOf(const struct stat& st)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

// The visible folders of `root` (links and files left out), with their modification times, in the
// order the listing gives them; nothing when the root cannot be listed.
QList<Found> folders(const QString& root, const DirReader& reader)
{
    QList<Found> out;
    const QByteArray path = QFile::encodeName(root);
    // "/." so that a root which is itself a link (backups moved to another disk) is still listed;
    // the entries inside are never followed.
    const QByteArray open = path + "/.";
    const int fd = reader.openDir(AT_FDCWD, open.constData(), std::string_view(path.constData(), size_t(path.size())));
    if (fd < 0)
        return out;
    alignas(dirent64) char buffer[16 * 1024];
    for (long n; (n = reader.readEntries(fd, buffer, sizeof buffer)) > 0;) {
        for (long off = 0; off < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + off);
            off += d->d_reclen;
            if (d->d_name[0] == '.')
                continue;
            struct stat st {};
            if (reader.statAt(fd, d->d_name, &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            Found f;
            f.path = root + QLatin1Char('/') + QFile::decodeName(d->d_name);
            f.modified = modifiedOf(st);
            f.ownBytes = qint64(st.st_blocks) * 512;
            out << f;
        }
    }
    ::close(fd);
    return out;
}

void describe(Found& f, const DirReader& reader, ScanSizes* sizes)
{
    DeviceBackup& b = f.backup;
    b.url = f.path;
    b.size = FS::size(f.path, reader, sizes);
    // Sizes count folders' own blocks, as du does: a folder with nothing in it is no backup.
    if (b.size <= f.ownBytes) {
        b.size = 0;
        return;
    }
    // A missing, unreadable, special or malformed list reads as an empty one.
    const QVariantMap info =
        Plist::readDict(f.path + QStringLiteral("/Info.plist"), BackupStore::kInfoLimit).value_or(QVariantMap());
    b.deviceName = Plist::text(info, QStringLiteral("Device Name")).value_or(L("이름 없는 기기"));
    b.productType = BackupStore::prettyProduct(Plist::text(info, QStringLiteral("Product Type")).value_or(QString()));
    b.osVersion = Plist::text(info, QStringLiteral("Product Version")).value_or(QString());
    const QVariant date = info.value(QStringLiteral("Last Backup Date"));
    if (date.typeId() == QMetaType::QDateTime && date.toDateTime().isValid())
        b.lastBackup = date.toDateTime();
    else
        b.lastBackup = f.modified;
}

} // namespace

QString BackupStore::defaultRoot()
{
    return QDir::cleanPath(AppPaths::home() + QStringLiteral("/Library/Application Support/MobileSync/Backup"));
}

QList<DeviceBackup> BackupStore::collect(const QString& root, ScanSizes* sizes)
{
    return collect(root, LinuxDirReader::instance(), sizes);
}

QList<DeviceBackup> BackupStore::collect(const QString& root, const DirReader& reader, ScanSizes* sizes)
{
    QList<Found> found = folders(QDir::cleanPath(root), reader);
    // Measuring is the whole cost: every backup at once, each walk spreading over idle threads.
    QtConcurrent::blockingMap(Background::workPool(), found,
                              [&reader, sizes](Found& f) { describe(f, reader, sizes); });
    QList<DeviceBackup> backups;
    for (const Found& f : std::as_const(found))
        if (f.backup.size > 0)
            backups << f.backup;
    std::stable_sort(backups.begin(), backups.end(),
                     [](const DeviceBackup& a, const DeviceBackup& b) { return a.size > b.size; });
    return backups;
}

QString BackupStore::prettyProduct(const QString& raw)
{
    static const std::pair<QLatin1String, QLatin1String> kinds[] = {
        {QLatin1String("iPhone"), QLatin1String("iPhone")},
        {QLatin1String("iPad"), QLatin1String("iPad")},
        {QLatin1String("iPod"), QLatin1String("iPod touch")},
        {QLatin1String("Watch"), QLatin1String("Apple Watch")},
    };
    for (const auto& [prefix, name] : kinds)
        if (raw.startsWith(prefix))
            return name;
    return raw.isEmpty() ? L("기기") : raw;
}

} // namespace tidora
