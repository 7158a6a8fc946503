// SPDX-License-Identifier: GPL-3.0-or-later
// Where add-ons are installed and how they are named and grouped.
#include "features/addons/AddonScan.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "core/Preflight.h"
#include "features/addons/AddonFiles.h"
#include "platform/BundleInfo.h"
#include "platform/LinuxPlaces.h"
#include "platform/RunningApps.h"

#include <QDir>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>

namespace tidora::AddonScan {

namespace {

struct VendorName {
    const char* key;
    const char* name;
};

// Searched in this order; the keys are exact, "idustrialrevolution" included.
constexpr std::array<VendorName, 16> kVendorNames{{
    {"fxfactory", "FxFactory"},
    {"motionvfx", "MotionVFX"},
    {"coremelt", "CoreMelt"},
    {"pixelfilmstudios", "Pixel Film Studios"},
    {"borisfx", "Boris FX"},
    {"redgiant", "Red Giant"},
    {"maxon", "Maxon"},
    {"neatvideo", "Neat Video"},
    {"lenofx", "LenoFX"},
    {"idustrialrevolution", "Idustrial Revolution"},
    {"noiseindustries", "FxFactory"},
    {"digitalanarchy", "Digital Anarchy"},
    {"fcpeffects", "FCPEffects"},
    {"rampant", "Rampant Design"},
    {"motionarray", "Motion Array"},
    {"envato", "Envato"},
}};

const QStringList& fxFactoryExts()
{
    static const QStringList exts{QStringLiteral("fxpack"), QStringLiteral("fxproxy"), QStringLiteral("fxtemplates"),
                                  QStringLiteral("fxplug")};
    return exts;
}

/// Measures every target of every add-on side by side and sets each add-on's size to their sum
/// (unless it is measured elsewhere, as an extension's application is).
void measure(QList<MediaAddon>& addons, const DirReader& reader, ScanSizes* sizes)
{
    QtConcurrent::blockingMap(Background::workPool(), addons, [&reader, sizes](MediaAddon& addon) {
        addon.targetSizes.clear();
        qint64 sum = 0;
        for (const QString& target : addon.targets) {
            const qint64 bytes = FS::size(target, reader, sizes);
            addon.targetSizes << bytes;
            sum += bytes;
        }
        if (!addon.appURL)
            addon.size = sum;
    });
}

MediaAddon plain(const QString& path, const QString& name, const QString& vendor, AddonKind kind, bool system)
{
    MediaAddon addon;
    addon.name = name;
    addon.vendor = vendor;
    addon.kind = kind;
    addon.targets = {path};
    addon.system = system;
    return addon;
}

} // namespace

Places Places::current()
{
    return {QDir::cleanPath(AppPaths::home()), QString()};
}

QString Places::lib(const QString& sub) const
{
    return home + QStringLiteral("/Library/") + sub;
}

QString Places::sys(const QString& sub) const
{
    return system + QLatin1Char('/') + sub;
}

const QSet<QString>& templateExts()
{
    static const QSet<QString> exts{QStringLiteral("moef"), QStringLiteral("motr"), QStringLiteral("moti"),
                                    QStringLiteral("motn")};
    return exts;
}

bool isTemplateName(const QString& name)
{
    return templateExts().contains(AddonFiles::extension(name).toLower());
}

QString systemTemplateFolder(const Places& places)
{
    return places.sys(QStringLiteral("Library/Application Support/Final Cut Pro/Templates.localized"));
}

QStringList userTemplateFolders(const Places& places)
{
    QStringList out;
    // The Movies folder is the videos folder a Linux desktop names, in its language.
    const QString movies = LinuxPlaces::read(places.home).userDir(LinuxPlaces::UserDir::videos);
    for (const char* name : {"Motion Templates.localized", "Motion Templates"}) {
        const QString path = movies + QLatin1Char('/') + QLatin1String(name);
        if (AddonFiles::isDir(path))
            out << path;
    }
    return out;
}

const QStringList& hostIDs()
{
    static const QStringList ids{QStringLiteral("com.apple.FinalCut"), QStringLiteral("com.apple.FinalCutTrial"),
                                 QStringLiteral("com.apple.motionapp")};
    return ids;
}

QStringList runningHosts(const RunningApps& running)
{
    QStringList names = Preflight::runningApps(hostIDs(), running);
    for (const RunningApps::App& app : running.apps()) {
        for (const char* prefix : {"com.adobe.PremierePro", "com.adobe.AfterEffects", "com.adobe.Audition"}) {
            if (app.bundleId.startsWith(QLatin1String(prefix))) {
                names << Preflight::displayName(app);
                break;
            }
        }
    }
    return names;
}

std::optional<QString> knownVendor(const QString& name)
{
    QString text;
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber())
            text += c;
    for (const VendorName& row : kVendorNames)
        if (text.contains(QLatin1String(row.key)))
            return QString::fromLatin1(row.name);
    return std::nullopt;
}

QString vendor(const std::optional<QString>& bundleID, const QString& fallback)
{
    if (!bundleID)
        return fallback;
    const QStringList pieces = bundleID->split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return fallback;
    const QString second = pieces[1];
    for (const VendorName& row : kVendorNames)
        if (second.toLower() == QLatin1String(row.key))
            return QString::fromLatin1(row.name);
    // Each word capitalised, the rest lower case.
    QString out = second.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

QString genericTemplateGroup()
{
    return L("카테고리별 템플릿");
}

QStringList relative(const QString& url, const QString& base)
{
    auto parts = [](const QString& path) {
        const QString real = AddonFiles::resolved(path);
        return QDir::cleanPath(real.isEmpty() ? path : real).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    };
    const QStringList u = parts(url);
    const QStringList b = parts(base);
    if (b.size() < u.size() && u.mid(0, b.size()) == b)
        return u.mid(b.size());
    return u.isEmpty() ? QStringList() : QStringList{u.last()};
}

QList<MediaAddon> templates(const TemplateTree& tree, bool system)
{
    QList<MediaAddon> out;
    for (const TemplateKindFolder& folder : tree.kinds) {
        for (const TemplateCategory& category : folder.categories) {
            const QString name = QString(category.name).remove(QStringLiteral(".localized"));
            MediaAddon addon = plain(category.path, name, knownVendor(name).value_or(genericTemplateGroup()),
                                     AddonKind::templateOf(folder.kind), system);
            addon.size = category.size;
            addon.targetSizes = {category.size};
            addon.count = category.count;
            out << addon;
        }
    }
    return out;
}

QList<MediaAddon> fxFactoryProducts(const QList<Source>& folders, const DirReader* readerIn, ScanSizes* sizes)
{
    const DirReader& reader = AddonFiles::readerOr(readerIn);
    struct Product {
        QString name;
        QStringList entries;
        bool system;
    };
    QStringList order;
    QHash<QString, Product> products;
    for (const Source& source : folders) {
        for (const QString& name : AddonFiles::list(source.folder, reader)) {
            if (!fxFactoryExts().contains(AddonFiles::extension(name).toLower()))
                continue;
            // Glow.fxplug and Glow.fxtemplates of one folder are one product.
            const QString key = source.folder + QLatin1Char('/') + AddonFiles::stem(name);
            auto it = products.find(key);
            if (it == products.end()) {
                order << key;
                it = products.insert(key, {AddonFiles::stem(name), {}, source.system});
            }
            it->entries << source.folder + QLatin1Char('/') + name;
        }
    }
    QList<MediaAddon> out;
    for (const QString& key : order) {
        Product product = products.value(key);
        std::sort(product.entries.begin(), product.entries.end());
        MediaAddon addon = plain({}, product.name, QStringLiteral("FxFactory"),
                                 AddonKind::of(AddonKind::Case::fxFactory), product.system);
        addon.targets = product.entries;
        out << addon;
    }
    measure(out, reader, sizes);
    return out;
}

QList<MediaAddon> legacyFxPlugs(const QList<Source>& folders, const DirReader* readerIn, ScanSizes* sizes)
{
    const DirReader& reader = AddonFiles::readerOr(readerIn);
    QList<MediaAddon> out;
    for (const Source& source : folders) {
        for (const QString& name : AddonFiles::list(source.folder, reader)) {
            const QString path = source.folder + QLatin1Char('/') + name;
            const QString stem = AddonFiles::stem(name);
            out << plain(path, stem, vendor(BundleInfo::identifier(path), stem), AddonKind::of(AddonKind::Case::fxPlug),
                         source.system);
        }
    }
    measure(out, reader, sizes);
    return out;
}

QList<MediaAddon> adobePlugins(const QList<Source>& commonRoots, const DirReader* readerIn, ScanSizes* sizes)
{
    const DirReader& reader = AddonFiles::readerOr(readerIn);
    QList<MediaAddon> out;
    for (const Source& root : commonRoots) {
        for (const QString& entry : AddonFiles::list(root.folder, reader)) {
            const QString mediaCore = root.folder + QLatin1Char('/') + entry + QStringLiteral("/MediaCore");
            if (!AddonFiles::isDir(root.folder + QLatin1Char('/') + entry))
                continue;
            for (const QString& name : AddonFiles::list(mediaCore, reader)) {
                if (AddonFiles::extension(name).toLower() == QLatin1String("txt"))
                    continue;
                const QString path = mediaCore + QLatin1Char('/') + name;
                const QString stem = AddonFiles::stem(name);
                out << plain(path, stem, vendor(BundleInfo::identifier(path), stem),
                             AddonKind::of(AddonKind::Case::adobePlugin), root.system);
            }
        }
    }
    measure(out, reader, sizes);
    return out;
}

QList<MediaAddon> adobeTemplates(const QString& folder, const DirReader* readerIn, ScanSizes* sizes)
{
    const DirReader& reader = AddonFiles::readerOr(readerIn);
    QList<MediaAddon> out;
    for (const QString& name : AddonFiles::list(folder, reader))
        out << plain(folder + QLatin1Char('/') + name, AddonFiles::stem(name), L("Adobe 모션 그래픽 템플릿"),
                     AddonKind::of(AddonKind::Case::adobeTemplate), false);
    measure(out, reader, sizes);
    return out;
}

QList<MediaAddon> registeredPlugins(const QList<PluginKitEntry>& plugins, ScanSizes* sizes)
{
    QList<MediaAddon> out;
    for (const PluginKitEntry& entry : plugins) {
        if (!AddonFiles::exists(entry.path))
            continue;
        const QString name = entry.parentName.value_or(AddonFiles::stem(entry.path.section(QLatin1Char('/'), -1)));
        MediaAddon addon =
            plain(entry.path, name, vendor(entry.id, name), AddonKind::of(AddonKind::Case::appPlugin), false);
        addon.appURL = entry.parent;
        out << addon;
    }
    const DirReader& reader = AddonFiles::readerOr(nullptr);
    measure(out, reader, sizes);
    // An extension inside an application shows what the application takes.
    QtConcurrent::blockingMap(Background::workPool(), out, [&reader, sizes](MediaAddon& addon) {
        addon.size = addon.appURL ? FS::size(*addon.appURL, reader, sizes) : addon.targetSizes.value(0);
    });
    return out;
}

TemplateTrees readTemplateTrees(const Places& places, const DirReader* reader)
{
    TemplateTrees trees;
    for (const QString& folder : userTemplateFolders(places))
        trees.user << TemplateTree::read(folder, reader);
    trees.system = TemplateTree::read(systemTemplateFolder(places), reader);
    return trees;
}

QList<AddonVendor> collectVendors(const QList<PluginKitEntry>& plugins, const TemplateTrees& trees,
                                  const Places& places, const DirReader* reader)
{
    QList<MediaAddon> found;
    for (const TemplateTree& tree : trees.user)
        found << templates(tree, false);
    found << templates(trees.system, true);
    const QString fxFactory = QStringLiteral("Application Support/FxFactory");
    found << fxFactoryProducts(
        {{places.sys(QStringLiteral("Library/") + fxFactory), true}, {places.lib(fxFactory), false}}, reader,
        places.sizes);
    const QString fxPlug = QStringLiteral("Plug-Ins/FxPlug");
    found << legacyFxPlugs({{places.sys(QStringLiteral("Library/") + fxPlug), true}, {places.lib(fxPlug), false}},
                           reader, places.sizes);
    found << registeredPlugins(plugins, places.sizes);
    const QString adobe = QStringLiteral("Application Support/Adobe/Common/Plug-ins");
    found << adobePlugins({{places.sys(QStringLiteral("Library/") + adobe), true}, {places.lib(adobe), false}}, reader,
                          places.sizes);
    found << adobeTemplates(places.lib(QStringLiteral("Application Support/Adobe/Common/Motion Graphics Templates")),
                            reader, places.sizes);

    // Grouped by the maker's name without case, named as the first add-on met.
    QStringList order;
    QHash<QString, AddonVendor> groups;
    for (const MediaAddon& addon : found) {
        const QString key = addon.vendor.toLower();
        auto it = groups.find(key);
        if (it == groups.end()) {
            order << key;
            it = groups.insert(key, {addon.vendor, {}});
        }
        it->items << addon;
    }
    const QString generic = genericTemplateGroup();
    QList<std::pair<qint64, AddonVendor>> sized;
    for (const QString& key : order) {
        AddonVendor group = groups.value(key);
        std::stable_sort(group.items.begin(), group.items.end(),
                         [](const MediaAddon& a, const MediaAddon& b) { return a.size > b.size; });
        qint64 sum = 0;
        for (const MediaAddon& item : group.items)
            sum += item.size;
        sized.append({sum, group});
    }
    std::stable_sort(sized.begin(), sized.end(), [&generic](const auto& a, const auto& b) {
        const bool aLast = a.second.name == generic;
        const bool bLast = b.second.name == generic;
        if (aLast != bLast)
            return bLast;
        return !aLast && a.first > b.first;
    });
    QList<AddonVendor> out;
    for (const auto& [sum, group] : sized)
        out << group;
    return out;
}

} // namespace tidora::AddonScan
