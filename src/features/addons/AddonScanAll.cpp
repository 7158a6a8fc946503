// SPDX-License-Identifier: GPL-3.0-or-later
// One add-on scan from start to end, as the store runs it in the background.
#include "features/addons/AddonScan.h"

#include "features/addons/AddonFiles.h"

namespace tidora::AddonScan {

// Runs one complete scan and gathers its results. The template trees are read once and serve both
// the grouping by maker and the diagnosis. The vendors must come before the diagnosis, because the
// names of the effect plug-ins are taken from them.
Found scanAll(const AppIndex& apps, const Registry& registry, const Places& places, const DirReader* reader)
{
    Found found;
    found.registryKnown = registry.known;
    const TemplateTrees trees = readTemplateTrees(places, reader);
    found.vendors = collectVendors(registry.entries, trees, places, reader);
    QList<PluginKitEntry> missing;
    for (const PluginKitEntry& entry : registry.entries)
        if (!AddonFiles::exists(entry.path))
            missing << entry;
    QStringList pluginNames;
    for (const AddonVendor& vendor : found.vendors)
        for (const MediaAddon& item : vendor.items)
            if (item.kind.isEffectPlugin())
                pluginNames << item.name;
    found.issues = diagnose(trees.user, pluginNames, missing, trees.system);
    found.leftovers = leftovers(apps, registry, places);
    return found;
}

// Reads the registry itself with the default time limit. `sizes` is only borrowed and must outlive
// the call.
Found scanAll(const AppIndex& apps, ScanSizes* sizes)
{
    Places places = Places::current();
    places.sizes = sizes;
    return scanAll(apps, pluginKitFxPlugs(), places);
}

} // namespace tidora::AddonScan
