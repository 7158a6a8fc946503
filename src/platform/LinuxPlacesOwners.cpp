// SPDX-License-Identifier: GPL-3.0-or-later
// LinuxPlaces: the owners of the cache home's folders and files that no installed application names.
#include "platform/LinuxPlaces.h"

namespace tidora {

namespace {

// Cache folders and files whose owner no installed application names: the browsers (the Linux builds
// of the browsers whose offline data the cache scan leaves alone), the desktop's and the graphics
// stack's own caches, each rebuilt when next needed, and the developer tools that keep their caches
// there. A name ending in "*" is a beginning, one starting with "*" an ending.
struct FixedOwner {
    const char* folder;
    const char* name;
    const char* id;
    std::initializer_list<const char*> programs;
};
// clang-format off
const FixedOwner kCacheOwners[] = {
    {"mozilla", "Firefox", "org.mozilla.firefox", {"firefox", "firefox-esr", "firefox-bin"}},
    {"thunderbird", "Thunderbird", "org.mozilla.Thunderbird", {"thunderbird", "thunderbird-bin"}},
    {"google-chrome", "Google Chrome", "com.google.Chrome", {"chrome"}},
    {"google-chrome-beta", "Google Chrome", "com.google.Chrome.beta", {"chrome"}},
    {"google-chrome-unstable", "Google Chrome", "com.google.Chrome.canary", {"chrome"}},
    {"chromium", "Chromium", "org.chromium.Chromium", {"chromium", "chromium-browser", "chrome"}},
    {"BraveSoftware", "Brave", "com.brave.Browser", {"brave"}},
    {"microsoft-edge", "Microsoft Edge", "com.microsoft.edgemac", {"msedge"}},
    {"vivaldi", "Vivaldi", "com.vivaldi.Vivaldi", {"vivaldi-bin"}},
    {"opera", "Opera", "com.operasoftware.Opera", {"opera"}},
    // Every program that draws uses the shader and font caches, so none stands for their owner.
    {"thumbnails", "", "org.freedesktop.thumbnails", {}},
    {"mesa_shader_cache", "Mesa", "org.mesa3d.Mesa", {}},
    {"mesa_shader_cache_db", "Mesa", "org.mesa3d.Mesa", {}},
    {"nvidia", "NVIDIA", "com.nvidia.driver", {}},
    {"qtshadercache-*", "Qt", "org.qt-project.Qt", {}},
    {"fontconfig", "Fontconfig", "org.freedesktop.fontconfig", {}},
    {"gstreamer-1.0", "GStreamer", "org.freedesktop.gstreamer", {}},
    // GNOME's search index and software centre hold their databases open while they run.
    {"tracker", "Tracker", "org.freedesktop.Tracker", {"tracker-miner-fs", "tracker-store", "tracker-extract"}},
    {"tracker3", "Tracker", "org.freedesktop.Tracker3", {"tracker-miner-fs-3", "tracker-extract-3"}},
    {"gnome-software", "GNOME Software", "org.gnome.Software", {"gnome-software"}},
    {"plasmashell", "KDE Plasma", "org.kde.plasmashell", {"plasmashell"}},
    {"kwin", "KWin", "org.kde.kwin", {"kwin_x11", "kwin_wayland"}},
    {"pip", "pip", "io.pypa.pip", {}},
    {"go-build", "Go", "org.golang.go", {"go"}},
    {"yarn", "Yarn", "com.yarnpkg.yarn", {}},
};
// KDE's service database and its shared icon and theme caches.
const FixedOwner kCacheFileOwners[] = {
    {"ksycoca*", "KDE", "org.kde.ksycoca", {}},
    {"*.kcache", "KDE", "org.kde.kcache", {}},
};
// clang-format on

bool fitsOwnerName(const QString& name, const char* pattern)
{
    const QLatin1String p(pattern);
    if (p.endsWith(QLatin1Char('*')))
        return name.size() > p.size() - 1 && name.startsWith(p.chopped(1));
    if (p.startsWith(QLatin1Char('*')))
        return name.size() > p.size() - 1 && name.endsWith(p.sliced(1));
    return name == p;
}

template <std::size_t N> std::optional<LinuxPlaces::Owner> fixedOwner(const FixedOwner (&rows)[N], const QString& name)
{
    for (const FixedOwner& o : rows) {
        if (!fitsOwnerName(name, o.folder))
            continue;
        LinuxPlaces::Owner owner{QString::fromUtf8(o.name), QString::fromUtf8(o.id), {}};
        for (const char* program : o.programs)
            owner.programs << QString::fromUtf8(program);
        return owner;
    }
    return std::nullopt;
}

} // namespace

std::optional<LinuxPlaces::Owner> LinuxPlaces::cacheOwner(const QString& folderName)
{
    return fixedOwner(kCacheOwners, folderName);
}

std::optional<LinuxPlaces::Owner> LinuxPlaces::cacheFileOwner(const QString& fileName)
{
    return fixedOwner(kCacheFileOwners, fileName);
}

const QStringList& LinuxPlaces::extraInternalCacheNames()
{
    // VS Code's compiled-script cache, a service worker's script and response caches, and the
    // media Telegram keeps beside its own cache.
    static const QStringList names{QStringLiteral("cacheddata"), QStringLiteral("scriptcache"),
                                   QStringLiteral("cachestorage"), QStringLiteral("media_cache")};
    return names;
}

} // namespace tidora
