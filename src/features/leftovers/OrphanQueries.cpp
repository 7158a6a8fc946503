// The queries of removed applications that other searches share.
#include "features/leftovers/OfflineApps.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/Plist.h"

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

} // namespace tidora
