#include "core/Permissions.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "platform/LinuxDirReader.h"

#include <QFileInfo>

namespace tidora::Permissions {

bool hasFullDiskAccess()
{
    return hasFullDiskAccess(LinuxDirReader::instance());
}

bool hasFullDiskAccess(const DirReader& reader)
{
    const QString home = AppPaths::home();
    bool anyExists = false;
    for (const char* rel : {"/Library/Safari", "/Library/Mail", "/Library/Containers/com.apple.stocks"}) {
        const QString probe = home + QLatin1String(rel);
        if (!QFileInfo::exists(probe))
            continue;
        anyExists = true;
        if (FS::canList(probe, reader))
            return true;
    }
    return !anyExists;
}

} // namespace tidora::Permissions
