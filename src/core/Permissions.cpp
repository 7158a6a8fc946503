#include "core/Permissions.h"

#include "core/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <dirent.h>

namespace tidora::Permissions {

namespace {
bool canListFolder(const QString& path)
{
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return false;
    // A folder can open and still refuse its entries (some file systems check on read).
    errno = 0;
    const bool ok = ::readdir(dir) != nullptr || errno == 0;
    ::closedir(dir);
    return ok;
}
} // namespace

const QStringList& probeFolders()
{
    static const QStringList folders = {QStringLiteral("Library/Safari"), QStringLiteral("Library/Mail"),
                                        QStringLiteral("Library/Containers/com.apple.stocks")};
    return folders;
}

bool hasFullDiskAccess()
{
    return hasFullDiskAccess(AppPaths::home(), canListFolder);
}

bool hasFullDiskAccess(const QString& home, const std::function<bool(const QString&)>& canList)
{
    bool refused = false;
    for (const QString& rel : probeFolders()) {
        const QString path = home + QLatin1Char('/') + rel;
        if (!QFileInfo::exists(path))
            continue;
        if (canList(path))
            return true;
        refused = true;
    }
    // Where none of the protected folders exists there is nothing the process is kept from.
    return !refused;
}

} // namespace tidora::Permissions
