// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Permissions.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "platform/LinuxDirReader.h"

#include <QFileInfo>

namespace tidora::Permissions {

// Judges disk access by trying to list a few protected folders under the home. The short overloads
// supply the real home and directory reader; the long ones take both from the caller and hold the
// logic.
const QStringList& probeFolders()
{
    static const QStringList folders = {QStringLiteral("Library/Safari"), QStringLiteral("Library/Mail"),
                                        QStringLiteral("Library/Containers/com.apple.stocks")};
    return folders;
}

bool hasFullDiskAccess()
{
    return hasFullDiskAccess(LinuxDirReader::instance());
}

bool hasFullDiskAccess(const DirReader& reader)
{
    return hasFullDiskAccess(AppPaths::home(), [&reader](const QString& path) { return FS::canList(path, reader); });
}

std::optional<QString> refusedFolder()
{
    const DirReader& reader = LinuxDirReader::instance();
    return refusedFolder(AppPaths::home(), [&reader](const QString& path) { return FS::canList(path, reader); });
}

std::optional<QString> refusedFolder(const QString& home, const std::function<bool(const QString&)>& canList)
{
    for (const QString& rel : probeFolders()) {
        const QString path = home + QLatin1Char('/') + rel;
        // A missing folder cannot be listed either, so existence is checked first to avoid
        // reporting it as refused.
        if (QFileInfo::exists(path) && !canList(path))
            return path;
    }
    return std::nullopt;
}

bool hasFullDiskAccess(const QString& home, const std::function<bool(const QString&)>& canList)
{
    bool refused = false;
    for (const QString& rel : probeFolders()) {
        const QString path = home + QLatin1Char('/') + rel;
        if (!QFileInfo::exists(path))
            continue;
        // One listable folder settles the answer, even after an earlier refusal. If the first is
        // refused and the second opens, this returns true, while refusedFolder() still names the
        // first.
        if (canList(path))
            return true;
        refused = true;
    }
    // Where none of the protected folders exists there is nothing the process is kept from.
    return !refused;
}

} // namespace tidora::Permissions
