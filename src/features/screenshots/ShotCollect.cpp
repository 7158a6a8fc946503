// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotCollect.h"

#include "core/FS.h"
#include "platform/CaptureFolder.h"
#include "platform/LinuxPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace tidora::ShotCollect {

QString folder(const QString& home)
{
    return CaptureFolder::forCollecting(LinuxPlaces::read(home));
}

QString shownName(const QString& folder, const QString& home)
{
    const QString below = QDir::cleanPath(home) + QLatin1Char('/');
    return folder.startsWith(below) ? folder.mid(below.size()) : FS::tilde(folder);
}

QString monthName(const QDateTime& date)
{
    const QDate day = date.toLocalTime().date();
    return QStringLiteral("%1-%2").arg(day.year(), 4, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0'));
}

Result run(const QList<Item>& items, const QString& collection, const Mover& mover)
{
    Result result;
    // Folders made here that end up holding nothing (every move into them failed) go again.
    QStringList made;
    if (!QFileInfo::exists(collection))
        made << collection;
    for (const Item& item : items) {
        const QString month = collection + QLatin1Char('/') + monthName(item.date);
        if (!made.contains(month) && !QFileInfo::exists(month))
            made << month;
        QDir().mkpath(month); // a folder that cannot be made fails the move below
        const QString name = item.url.mid(item.url.lastIndexOf(QLatin1Char('/')) + 1);
        int error = EEXIST;
        QString destination;
        // The free name is looked up, then claimed by a rename that refuses a taken one; someone else
        // taking it in between only costs another look.
        for (int attempt = 0; attempt < 5 && error == EEXIST; ++attempt) {
            destination = FS::uniqueURL(month + QLatin1Char('/') + name);
            error = mover(item.url, destination);
        }
        if (error != 0) {
            ++result.failed;
            continue;
        }
        TrashedFile moved;
        moved.original = item.url;
        moved.trashed = destination;
        moved.size = item.size;
        moved.fileID = FS::fileNumber(destination);
        moved.restored = false;
        result.moved << moved;
    }
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData()); // refused unless empty
    return result;
}

} // namespace tidora::ShotCollect
