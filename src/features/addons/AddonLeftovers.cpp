// SPDX-License-Identifier: GPL-3.0-or-later
// What removed plug-in managers leave in the Library folders.
#include "features/addons/AddonScan.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "features/addons/AddonFiles.h"
#include "features/apps/AppIndex.h"
#include "features/leftovers/OrphanStore.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace tidora::AddonScan {

namespace {

// Finds what plug-in makers have left behind once their software is gone. For each row of a fixed
// table, leftovers() asks managerInstalled() for signs of life, using plug-in names that were read
// once for all rows. A maker without any goes on to traces(), which collects library entries by
// name; classify() then grades each path before the sizes are measured and the files sorted. Text
// is matched through lower-case tokens: containsAny() lowers only the searched text, so a token
// with a capital letter would never match.
bool containsAny(const QString& text, const QStringList& tokens)
{
    const QString lower = text.toLower();
    return std::any_of(tokens.begin(), tokens.end(), [&lower](const QString& t) { return lower.contains(t); });
}

// Judges by the path alone, so it covers the user's and the computer's launch folders alike. The
// closing slash means that only something inside such a folder matches, not the folder itself.
bool isLaunchItem(const QString& path)
{
    return path.contains(QLatin1String("/LaunchAgents/")) || path.contains(QLatin1String("/LaunchDaemons/"));
}

// Holds the part shared by both Library folders, without a leading "Library/", because lib()
// starts inside the user's Library while sys() needs that prefix added.
const QString& adobeCommon()
{
    static const QString part = QStringLiteral("Application Support/Adobe/Common/Plug-ins");
    return part;
}

/// Every entry of the two Adobe common plug-in folders with "MediaCore" appended, system first.
QStringList mediaCoreFolders(const Places& places, const DirReader& reader)
{
    // The "MediaCore" folder is not checked for existence here. An entry "7.0" yields
    // ".../Plug-ins/7.0/MediaCore" either way, and a folder that cannot be read simply adds no
    // names later.
    QStringList out;
    for (const QString& root : {places.sys(QStringLiteral("Library/") + adobeCommon()), places.lib(adobeCommon())})
        for (const QString& entry : AddonFiles::list(root, reader))
            out << root + QLatin1Char('/') + entry + QStringLiteral("/MediaCore");
    return out;
}

} // namespace

// Tokens must be lower case, and a maker whose name is written both joined and spaced needs both
// forms: "borisfx" finds "com.borisfx.plist", "boris fx" finds "Boris FX". Only FxFactory has
// bundle identifiers and demands its application; the other rows can also be proven installed by a
// plug-in name.
QList<Manager> managers()
{
    return {
        {QStringLiteral("FxFactory"),
         {QStringLiteral("com.fxfactory.FxFactory"), QStringLiteral("com.noiseindustries.FxFactory")},
         {QStringLiteral("fxfactory")},
         true},
        {QStringLiteral("MotionVFX"), {}, {QStringLiteral("motionvfx")}, false},
        {QStringLiteral("CoreMelt"), {}, {QStringLiteral("coremelt")}, false},
        {QStringLiteral("Pixel Film Studios"),
         {},
         {QStringLiteral("pixelfilmstudios"), QStringLiteral("pixel film studios")},
         false},
        {QStringLiteral("Boris FX"), {}, {QStringLiteral("borisfx"), QStringLiteral("boris fx")}, false},
        {QStringLiteral("Red Giant"), {}, {QStringLiteral("redgiant"), QStringLiteral("red giant")}, false},
        {QStringLiteral("Neat Video"), {}, {QStringLiteral("neatvideo"), QStringLiteral("neat video")}, false},
    };
}

QStringList pluginNamesInstalled(const Places& places)
{
    const DirReader& reader = AddonFiles::readerOr(nullptr);
    QStringList folders{places.sys(QStringLiteral("Library/Plug-Ins/FxPlug")),
                        places.lib(QStringLiteral("Plug-Ins/FxPlug")),
                        places.sys(QStringLiteral("Library/OFX/Plugins")),
                        places.sys(QStringLiteral("Library/Application Support/Avid/AVX2_Plug-ins"))};
    for (const char* kind : {"Components", "VST", "VST3", "HAL"}) {
        folders << places.sys(QStringLiteral("Library/Audio/Plug-Ins/") + QLatin1String(kind));
        folders << places.lib(QStringLiteral("Audio/Plug-Ins/") + QLatin1String(kind));
    }
    const QString system = systemTemplateFolder(places);
    // Only the sub-folders are added, not the template folder itself, so the names come from
    // inside each kind folder. The user template folders below are read to the same depth.
    for (const QString& entry : AddonFiles::list(system, reader))
        if (AddonFiles::isDir(system + QLatin1Char('/') + entry))
            folders << system + QLatin1Char('/') + entry;
    folders << mediaCoreFolders(places, reader);
    const QString apps = places.sys(QStringLiteral("Applications"));
    for (const QString& entry : AddonFiles::list(apps, reader)) {
        // Matching the start of the name accepts folders with a suffix, such as "Adobe Premiere
        // Pro 2024". Both "Plug-ins" and its direct sub-folders are listed, so a plug-in one
        // folder down is still seen.
        if (!entry.startsWith(QLatin1String("Adobe After Effects")) &&
            !entry.startsWith(QLatin1String("Adobe Premiere")))
            continue;
        const QString plugins = apps + QLatin1Char('/') + entry + QStringLiteral("/Plug-ins");
        folders << plugins;
        for (const QString& sub : AddonFiles::list(plugins, reader))
            if (AddonFiles::isDir(plugins + QLatin1Char('/') + sub))
                folders << plugins + QLatin1Char('/') + sub;
    }
    QStringList names;
    for (const QString& folder : folders)
        names << AddonFiles::list(folder, reader);
    for (const QString& root : userTemplateFolders(places))
        for (const QString& kind : AddonFiles::list(root, reader))
            if (AddonFiles::isDir(root + QLatin1Char('/') + kind))
                names << AddonFiles::list(root + QLatin1Char('/') + kind, reader);
    // managerInstalled() compares these names with the tokens without lowering them again, so it
    // has to happen here.
    for (QString& name : names)
        name = name.toLower();
    return names;
}

// Tries the proofs in turn and stops at the first: a known bundle identifier, a token in an
// application's name or identifier, a registered extension whose file exists, and last the names
// of installed plug-ins.
bool managerInstalled(const Manager& manager, const AppIndex& apps, const QList<PluginKitEntry>& plugins,
                      const QStringList& installedPluginNames)
{
    for (const QString& id : manager.appIDs)
        if (apps.byIdentifier(id))
            return true;
    for (const InstalledApp& app : apps.apps())
        if (containsAny(app.name, manager.tokens) || containsAny(app.bundleID, manager.tokens))
            return true;
    // A registration proves the maker only while its file is there.
    for (const PluginKitEntry& entry : plugins)
        if (containsAny(entry.id, manager.tokens) && AddonFiles::exists(entry.path))
            return true;
    // For a maker that needs its application, plug-in files alone prove nothing, so they can be
    // reported as leftovers instead of keeping the maker installed.
    if (manager.needsApp)
        return false;
    return std::any_of(installedPluginNames.begin(), installedPluginNames.end(), [&](const QString& name) {
        return std::any_of(manager.tokens.begin(), manager.tokens.end(),
                           [&name](const QString& t) { return name.contains(t); });
    });
}

QStringList traces(const QStringList& tokens, const Places& places)
{
    const DirReader& reader = AddonFiles::readerOr(nullptr);
    QStringList roots;
    for (const char* sub :
         {"Application Support", "Preferences", "Caches", "Containers", "Group Containers", "Application Scripts",
          "Saved Application State", "HTTPStorages", "WebKit", "LaunchAgents", "Logs", "Plug-Ins/FxPlug"})
        roots << places.lib(QLatin1String(sub));
    for (const char* sub : {"Application Support", "Preferences", "LaunchAgents", "LaunchDaemons",
                            "PrivilegedHelperTools", "Plug-Ins/FxPlug"})
        roots << places.sys(QStringLiteral("Library/") + QLatin1String(sub));
    roots << mediaCoreFolders(places, reader);
    // Only the names of direct entries are tested. A hit stands for its whole tree, and a token
    // that occurs only deeper inside an unrelated folder is not found.
    QStringList hits;
    for (const QString& root : roots)
        for (const QString& name : AddonFiles::list(root, reader))
            if (containsAny(name, tokens))
                hits << root + QLatin1Char('/') + name;
    return FS::outermost(hits);
}

std::pair<Risk, QString> classify(const QString& path)
{
    // The first matching test decides, so a path holding one of these parts is graded safe before
    // any later test sees it: "/Library/Caches/com.motionvfx.app" stops here.
    for (const char* part :
         {"/Caches/", "/Logs/", "/Saved Application State/", "/HTTPStorages/", "/WebKit/", "/Application Scripts/"})
        if (path.contains(QLatin1String(part)))
            return {Risk::safe, L("다시 생기는 임시 파일이에요.")};
    if (isLaunchItem(path)) {
        // leftovers() has already dropped makers with a live launch item, so this answer mainly
        // serves direct callers or an item that changed in between.
        if (OrphanStore::launchAgentIsLive(path))
            return {Risk::check, L("아직 실행 파일이 남아 있는 자동 실행 설정이에요.")};
        return {Risk::safe, L("실행할 프로그램이 이미 없는 자동 실행 설정이에요.")};
    }
    // These folders also lie below "Application Support", so without this test they would get the
    // general note at the end, which does not mention the Adobe applications.
    if (path.contains(QLatin1String("/Adobe/Common/Plug-ins/")))
        return {Risk::check, L("지우면 Premiere Pro·After Effects에서도 이 플러그인을 쓸 수 없어요.")};
    if (path.contains(QLatin1String("/Preferences/")))
        return {Risk::check, L("설정과 라이선스 정보가 들어 있을 수 있어요.")};
    if (path.contains(QLatin1String("/PrivilegedHelperTools/")))
        return {Risk::check, L("관리자 권한으로 돌던 도우미 프로그램이에요.")};
    return {Risk::check, L("설치한 이펙트·라이선스가 들어 있을 수 있어요.")};
}

QList<ManagerLeftovers> leftovers(const AppIndex& apps, const Registry& registry, const Places& places)
{
    const QStringList installedNames = pluginNamesInstalled(places);
    QList<ManagerLeftovers> out;
    for (const Manager& manager : managers()) {
        if (managerInstalled(manager, apps, registry.entries, installedNames))
            continue;
        const QStringList candidates = traces(manager.tokens, places);
        // A launch item that still starts something means the maker is not really gone.
        const bool live = std::any_of(candidates.begin(), candidates.end(), [](const QString& path) {
            return isLaunchItem(path) && OrphanStore::launchAgentIsLive(path);
        });
        // One live launch item drops the maker's whole group, not just that item, since the other
        // files may belong to the program it starts.
        if (live || candidates.isEmpty())
            continue;
        QList<AddonLeftover> files;
        for (const QString& path : candidates) {
            // An item starts ticked only when it is graded safe and the registry gave a full
            // answer. The separate Adobe test keeps a shared plug-in unticked even if another part
            // of its path made it safe.
            const auto [risk, note] = classify(path);
            // Without the whole registry a maker may still be installed: the user decides.
            const bool selected =
                registry.known && risk == Risk::safe && !path.contains(QLatin1String("/Adobe/Common/Plug-ins/"));
            files.append({path, 0, risk, note, selected});
        }
        const DirReader& reader = AddonFiles::readerOr(nullptr);
        // Each worker writes only the size of its own element. The call returns after the last one
        // has finished, which keeps the captured reader reference valid and lets the sort below
        // use the sizes.
        QtConcurrent::blockingMap(Background::workPool(), files, [&reader, sizes = places.sizes](AddonLeftover& f) {
            f.size = FS::size(f.url, reader, sizes);
        });
        // Lower risk comes first, then larger size: with equal risk, 300 bytes stand before 50.
        // Items equal in both keep the order in which traces() found them.
        std::stable_sort(files.begin(), files.end(), [](const AddonLeftover& a, const AddonLeftover& b) {
            if (a.risk != b.risk)
                return a.risk < b.risk;
            return a.size > b.size;
        });
        out.append({manager.name, files});
    }
    return out;
}

} // namespace tidora::AddonScan
