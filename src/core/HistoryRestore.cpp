// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HistoryRestore.h"

#include "core/FS.h"
#include "platform/LinkFree.h"
#include "platform/LinuxPlaces.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::HistoryRestore {

namespace {

// The item itself: a link whose target is gone is still something to put back, or something there.
bool existsItself(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// As opening the path would see it: a folder reached through a link counts.
bool existsThrough(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isUsable(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && path.size() > 1;
}

// The folders above an item that are gone, innermost first; the root is never one of them.
QStringList missingFolders(const QString& parent)
{
    QStringList missing;
    QString current = parent;
    while (current.size() > 1 && !existsThrough(current)) {
        missing << current;
        current = parentOf(current);
    }
    return missing;
}

// Whether the folder holds nothing at all, hidden names included; false when it cannot be listed.
bool isEmptyFolder(const QString& path)
{
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return false;
    bool empty = true;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

// Collected screenshots leave their month and collection folders behind; those go once empty. The
// Pictures folder itself stays, and nothing outside it is touched. Pictures is where the desktop keeps
// it ("~/Bilder"), as the collection was made there.
void removeEmptiedPictureFolders(const QSet<QString>& vacated, const QString& home)
{
    const QString pictures = LinuxPlaces::read(home).userDir(LinuxPlaces::UserDir::pictures);
    const QString below = pictures + QLatin1Char('/');
    for (const QString& folder : vacated) {
        QString d = QDir::cleanPath(folder);
        while (d != pictures) {
            const QString up = parentOf(d);
            if (up != pictures && !up.startsWith(below))
                break;
            if (!isEmptyFolder(d))
                break;
            ::rmdir(QFile::encodeName(d).constData()); // a refusal leaves it; its parent then is not empty
            d = up;
        }
    }
}

} // namespace

bool isPackageName(const QString& name)
{
    static const QSet<QString> packages{
        QStringLiteral("app"),          QStringLiteral("fcpbundle"),  QStringLiteral("photoslibrary"),
        QStringLiteral("musiclibrary"), QStringLiteral("bundle"),     QStringLiteral("framework"),
        QStringLiteral("plugin"),       QStringLiteral("logicx"),     QStringLiteral("band"),
        QStringLiteral("component"),    QStringLiteral("vst"),        QStringLiteral("vst3"),
        QStringLiteral("xcodeproj"),    QStringLiteral("savedstate"),
    };
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && packages.contains(name.mid(dot + 1).toLower());
}

Result run(const QList<TrashedFile>& files, const QString& home, const Trash& trash)
{
    Result result;
    result.back.reserve(files.size());
    QSet<QString> vacated;
    const QString library = QDir::cleanPath(home + QStringLiteral("/Library"));
    const QSet<QString> containerFolders{library + QStringLiteral("/Containers"),
                                         library + QStringLiteral("/Group Containers")};
    auto fail = [&result] {
        ++result.failed;
        result.back << false;
    };

    for (const TrashedFile& f : files) {
        if (f.restored == true) {
            result.back << true;
            continue;
        }
        const QString original = QDir::cleanPath(f.original);
        const QString trashed = QDir::cleanPath(f.trashed);
        if (!isUsable(original) || !isUsable(trashed)) {
            fail();
            continue;
        }
        if (!existsItself(trashed)) {
            // Put back by other means counts as back, but only for an item no restore has tried yet
            // (after a failed attempt something else may have taken its place), and only when what
            // is there is the very item that was moved: an application makes its folders again.
            if (!f.restored.has_value() && f.fileID && FS::fileNumber(original) == *f.fileID)
                result.back << true;
            else
                fail();
            continue;
        }
        // Only the very item that was moved goes back, never something that took its place since.
        const auto number = FS::fileNumber(trashed);
        if (!number || (f.fileID && *f.fileID != *number)) {
            fail();
            continue;
        }

        const QString parent = parentOf(original);
        if (!existsThrough(parent)) {
            const QStringList missing = missingFolders(parent);
            // A package or an application's container made from nothing would be an empty shell that
            // confuses whatever owns it.
            const bool refused = std::any_of(missing.begin(), missing.end(), [&](const QString& folder) {
                return isPackageName(nameOf(folder)) || containerFolders.contains(parentOf(folder));
            });
            // Made through folders opened without following another user's links: one swapped for such
            // a link on the way is refused, not followed to wherever it points.
            int error = 0;
            if (refused ||
                LinkFree::makeFolders(QFile::encodeName(parent), error, LinkFree::Links::ownFollowed).get() < 0) {
                fail();
                continue;
            }
        }

        const QString destination = FS::uniqueURL(original);
        if (destination != original)
            ++result.renamed;
        if (trash.putBack(trashed, destination).ok()) {
            result.back << true;
            vacated.insert(parentOf(trashed));
        } else {
            fail();
        }
    }

    removeEmptiedPictureFolders(vacated, home);
    return result;
}

} // namespace tidora::HistoryRestore
