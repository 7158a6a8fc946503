// The queries of removed applications that other searches share.
#include "core/AppPaths.h"
#include "features/leftovers/OfflineApps.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/Plist.h"

#include <QFileInfo>

namespace tidora {

std::optional<QSet<QString>> OrphanStore::appsOnOfflineVolumes()
{
    return OfflineApps::shared().get();
}

std::optional<QString> OrphanStore::containerCreator(const QString& containerPath)
{
    const auto metadata =
        Plist::readDict(containerPath + QStringLiteral("/.com.apple.containermanagerd.metadata.plist"));
    return metadata ? Plist::text(*metadata, QStringLiteral("MCMMetadataCreator")) : std::nullopt;
}

bool OrphanStore::launchAgentIsLive(const QString& plistPath)
{
    const auto list = Plist::readDict(plistPath, 1 << 20);
    if (!list)
        return true;
    std::optional<QString> program = Plist::text(*list, QStringLiteral("Program"));
    if (!program) {
        const auto arguments = Plist::texts(*list, QStringLiteral("ProgramArguments"));
        if (!arguments || arguments->isEmpty())
            return true;
        program = arguments->first();
    }
    QString path = *program;
    if (path.isEmpty())
        return true;
    if (path.startsWith(QLatin1Char('~')))
        path = AppPaths::home() + path.mid(1);
    if (!path.startsWith(QLatin1Char('/')))
        return true;
    if (path.startsWith(QLatin1String("/Volumes/"))) {
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() >= 2 && !QFileInfo::exists(QStringLiteral("/Volumes/") + parts[1]))
            return true;
    }
    return QFileInfo::exists(path);
}

} // namespace tidora
