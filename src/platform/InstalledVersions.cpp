/*
 * Looks up the version installed under a name, asking the package database first and falling back
 * to AppImage file names. A package hit ends the search, so the folders are not scanned then. File
 * names vary in case and separators, so both sides are folded before they are compared.
 */
#include "platform/InstalledVersions.h"

#include "platform/AppImages.h"

#include <QFileInfo>

namespace tidora::InstalledVersions {

namespace {
QString folded(const QString& name)
{
    QString out;
    for (const QChar c : name)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            out += c.toLower();
    return out;
}
} // namespace

std::optional<QString> of(const QString& name, const std::optional<PackageDatabase>& packages,
                          const AppSources& sources)
{
    if (name.isEmpty())
        return std::nullopt;
    if (packages)
        if (const auto package = packages->package(name))
            return package->version;
    const QString wanted = folded(name);
    // An image that matches but carries no version does not stop the search.
    for (const QString& image : AppImages::findIn(sources.appImageFolders)) {
        const AppImages::Named named = AppImages::fromFileName(QFileInfo(image).fileName());
        if (folded(named.name) == wanted && !named.version.isEmpty())
            return named.version;
    }
    return std::nullopt;
}

} // namespace tidora::InstalledVersions
