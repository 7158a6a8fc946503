// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"
#include "features/addons/AddonLeftover.h"
#include "features/addons/MediaAddon.h"
#include "features/addons/TemplateIssue.h"
#include "features/addons/TemplateTree.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <utility>

namespace tidora {

class AppIndex;
class DirReader;
class ScanSizes;
class RunningApps;

/// The video add-on scan as plain functions: motion templates and video plug-ins by maker, the
/// plug-in registry, what removed plug-in managers left, and the diagnosis of the template folders.
/// Blocking and stateless; any thread; touches no store. Whatever cannot be read counts as absent.
/// `reader` null means the plain system calls.
namespace AddonScan {

/// Where the scan looks: the home and the computer's top folder ("" in use, so "/Library",
/// "/Applications"; a fixture folder in tests).
struct Places {
    QString home;
    QString system;
    /// What the scan under way already measured (FS::size).
    ScanSizes* sizes = nullptr;

    static Places current();
    /// `sub` inside the user's Library.
    QString lib(const QString& sub) const;
    /// `sub` inside the computer's top folder, e.g. "Library/Plug-Ins/FxPlug".
    QString sys(const QString& sub) const;
};

/// One FxPlug extension registered with the plug-in registry.
struct PluginKitEntry {
    QString id;
    QString path;
    std::optional<QString> parent;
    std::optional<QString> parentName;

    bool operator==(const PluginKitEntry&) const = default;
};

/// The registry as read. `known` is false when the tool was there but gave no usable answer (did not
/// start, crashed, timed out or failed): then nothing can be concluded from missing entries.
struct Registry {
    QList<PluginKitEntry> entries;
    bool known = true;
};

// --- Discovery ---------------------------------------------------------------------------------

/// "moef", "motr", "moti", "motn".
const QSet<QString>& templateExts();
/// Whether the name's extension, lower-cased, is a template extension.
bool isTemplateName(const QString& name);
/// The all-users template folder, whether or not it exists.
QString systemTemplateFolder(const Places& places = Places::current());
/// Movies/Motion Templates.localized, then Movies/Motion Templates, those that are folders; Movies is
/// the videos folder the desktop names (any language), else ~/Movies.
QStringList userTemplateFolders(const Places& places = Places::current());
/// Bundle identifiers of the template hosts (Final Cut Pro, its trial, Motion).
const QStringList& hostIDs();
/// Names of the running template hosts: Final Cut Pro, its trial and Motion (each once, sorted),
/// then every running Premiere Pro, After Effects and Audition process in the snapshot's order.
QStringList runningHosts(const RunningApps& running);

/// The maker whose key occurs in the name's letters and digits, lower-cased, first row wins.
std::optional<QString> knownVendor(const QString& name);
/// The maker from a bundle identifier's second piece (the table's name, else capitalised), else
/// `fallback`.
QString vendor(const std::optional<QString>& bundleID, const QString& fallback);
/// The generic group of templates without a known maker, in the interface language.
QString genericTemplateGroup();

/// The path components of `url` below `base`, both resolved; just its last component when outside.
QStringList relative(const QString& url, const QString& base);

/// A folder add-ons are looked for in, and whether it is shared by all users.
struct Source {
    QString folder;
    bool system = false;
};

/// One add-on per template category of a read template folder.
QList<MediaAddon> templates(const TemplateTree& tree, bool system);
/// One per FxFactory product of the folders (entries of one name grouped per folder).
QList<MediaAddon> fxFactoryProducts(const QList<Source>& folders, const DirReader* reader = nullptr,
                                    ScanSizes* sizes = nullptr);
/// One per visible entry of the FxPlug folders.
QList<MediaAddon> legacyFxPlugs(const QList<Source>& folders, const DirReader* reader = nullptr,
                                ScanSizes* sizes = nullptr);
/// One per item of the "MediaCore" folder of every sub-folder of the roots.
QList<MediaAddon> adobePlugins(const QList<Source>& commonRoots, const DirReader* reader = nullptr,
                               ScanSizes* sizes = nullptr);
/// One per visible entry of the motion graphics templates folder.
QList<MediaAddon> adobeTemplates(const QString& folder, const DirReader* reader = nullptr, ScanSizes* sizes = nullptr);
/// One per registered extension whose file exists, named after its application when it has one.
QList<MediaAddon> registeredPlugins(const QList<PluginKitEntry>& plugins, ScanSizes* sizes = nullptr);

/// The template folders as read for one scan: the user folders, then the all-users one.
struct TemplateTrees {
    QList<TemplateTree> user;
    TemplateTree system;
};
TemplateTrees readTemplateTrees(const Places& places = Places::current(), const DirReader* reader = nullptr);

/// Every add-on, grouped by maker: groups by the sum of their sizes, largest first, the generic
/// template group last; items largest first.
QList<AddonVendor> collectVendors(const QList<PluginKitEntry>& plugins, const TemplateTrees& trees,
                                  const Places& places = Places::current(), const DirReader* reader = nullptr);

// --- Plug-in registry --------------------------------------------------------------------------

/// The registered FxPlug extensions outside "com.apple.", from `pluginkit -mAvvv -p FxPlug`
/// ("/usr/bin/pluginkit", else the tool on PATH). No tool: nothing registered.
Registry pluginKitFxPlugs(std::chrono::milliseconds limit = std::chrono::seconds(30));
/// Every complete block of a listing, in order, unfiltered.
QList<PluginKitEntry> parsePluginKit(const QString& text);

// --- Plug-in manager leftovers -----------------------------------------------------------------

struct Manager {
    QString name;
    QStringList appIDs;
    QStringList tokens;
    /// Only the application proves the maker installed; plug-in names do not.
    bool needsApp = false;
};

/// The seven known plug-in makers, in the order of the groups.
QList<Manager> managers();
/// Lower-cased names of installed plug-ins and template categories (duplicates kept).
QStringList pluginNamesInstalled(const Places& places = Places::current());
/// Whether the maker's software is still there in any form.
bool managerInstalled(const Manager& manager, const AppIndex& apps, const QList<PluginKitEntry>& plugins,
                      const QStringList& installedPluginNames);
/// The outermost direct entries of the support folders whose names hold a token.
QStringList traces(const QStringList& tokens, const Places& places = Places::current());
/// The grade and the note (in the interface language) of a leftover item.
std::pair<Risk, QString> classify(const QString& path);
/// The leftovers of every maker that is no longer installed, in table order. When the registry is
/// unknown nothing is pre-selected: it might have proven a maker installed.
QList<ManagerLeftovers> leftovers(const AppIndex& apps, const Registry& registry,
                                  const Places& places = Places::current());

// --- Template folder diagnosis -------------------------------------------------------------------

/// The findings about the user template folders, problems first, then warnings, then notes. Reads
/// nothing: the trees hold all it needs, the all-users one included.
QList<TemplateIssue> diagnose(const QList<TemplateTree>& locations, const QStringList& pluginNames,
                              const QList<PluginKitEntry>& missingPlugins, const TemplateTree& systemLocation);

// --- The whole scan --------------------------------------------------------------------------------

/// Everything one scan found.
struct Found {
    QList<AddonVendor> vendors;
    QList<ManagerLeftovers> leftovers;
    QList<TemplateIssue> issues;
    /// Whether the plug-in registry answered.
    bool registryKnown = true;
};

/// The registry, the vendors, the registered plug-ins whose files are gone, the names of the effect
/// plug-ins, the diagnosis and the leftovers, in this order, from one reading of each template folder.
Found scanAll(const AppIndex& apps, const Registry& registry, const Places& places = Places::current(),
              const DirReader* reader = nullptr);
Found scanAll(const AppIndex& apps, ScanSizes* sizes = nullptr);

} // namespace AddonScan

} // namespace tidora
