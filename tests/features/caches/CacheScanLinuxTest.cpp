// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyGuard.h"
#include "features/caches/CacheScan.h"
#include "features/caches/CacheStore.h"

#include "support/CloudFixtures.h"
#include "support/TestHome.h"

#include <QCoroTask>
#include <QDir>
#include <QHash>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kBigLinuxCache = 1'100'000;

QHash<QString, CacheItem> linuxItemsByPath(const test::TestHome& h, const QList<CacheItem>& items)
{
    QHash<QString, CacheItem> map;
    for (const CacheItem& item : items)
        map.insert(item.url.mid(h.root().size() + 1), item);
    return map;
}

InstalledApp linuxApp(const QString& name, const QString& id, AppKind kind = AppKind::package,
                      const QString& program = {})
{
    InstalledApp a;
    a.url = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    a.name = name;
    a.bundleID = id;
    a.kind = kind;
    a.program = program;
    return a;
}

// The applications installed beside the desktop home: a package, a Flatpak and an AppImage.
QList<InstalledApp> linuxDesktopApps(const test::TestHome& h)
{
    InstalledApp discord =
        linuxApp(QStringLiteral("Discord"), QStringLiteral("com.discordapp.Discord"), AppKind::flatpakUser);
    discord.url = h.path(QStringLiteral(".local/share/flatpak/app/com.discordapp.Discord"));
    InstalledApp obsidian = linuxApp(QStringLiteral("Obsidian"), QStringLiteral("obsidian"), AppKind::appImage);
    obsidian.url = h.path(QStringLiteral("Applications/Obsidian-1.5.3.AppImage"));
    return {linuxApp(QStringLiteral("Spotify"), QStringLiteral("spotify"), AppKind::package,
                     QStringLiteral("/usr/share/spotify/spotify")),
            discord, obsidian};
}

// A Linux desktop home as GNOME, KDE, Flatpak, Snap, Steam and developer tools leave it: every cache
// and log place, and beside them what must stay out.
void linuxDesktopHome(test::TestHome& h)
{
    for (const char* f :
         {// The cache home: browsers, the desktop's and the system's own caches, developer tools,
          // installed and unknown applications, files at its top, logs inside it.
          ".cache/mozilla/firefox/p.default/cache2/entries/a", ".cache/google-chrome/Default/Cache/b",
          ".cache/thumbnails/large/c.png", ".thumbnails/normal/c.png", ".cache/mesa_shader_cache/0a/d",
          ".cache/nvidia/GLCache/e", ".cache/fontconfig/f.cache-8", ".cache/tracker3/files/meta.db",
          ".cache/gnome-software/odrs/g", ".cache/gstreamer-1.0/registry.x86_64.bin", ".cache/pip/http-v2/h",
          ".cache/go-build/0f/i", ".cache/ksycoca6_en_Mb9x2", ".cache/icon-cache.kcache",
          ".cache/event-sound-cache.tdb.x86_64-pc-linux-gnu", ".cache/JetBrains/IntelliJIdea2024.3/caches/j",
          ".cache/org.example.Tool/k", ".cache/spotify/Data/l", ".cache/sddm/xorg-session.log", ".cache/nvim/lsp.log",
          ".cache/nvim/luac/m",
          // Flatpaks: a cache, and Chromium's and Telegram's caches among settings and data.
          ".var/app/com.discordapp.Discord/cache/n", ".var/app/com.discordapp.Discord/config/discord/Cache/o",
          ".var/app/com.discordapp.Discord/config/discord/Code Cache/js/p",
          ".var/app/com.discordapp.Discord/config/discord/GPUCache/q",
          ".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/cache/r",
          ".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media_cache/s",
          ".var/app/org.gimp.GIMP/cache/gimp/t", "snap/discord/common/.cache/discord/u",
          // Electron and Chromium caches beside their settings.
          ".config/Slack/Cache/Cache_Data/v", ".config/Slack/Code Cache/js/w", ".config/obsidian/GPUCache/x",
          ".config/google-chrome/Default/Code Cache/js/y",
          // Steam, found through ~/.steam/steam.
          ".local/share/Steam/appcache/httpcache/z", ".local/share/Steam/steamapps/shadercache/620/a",
          ".local/share/Steam/logs/content_log.txt",
          // Logs of the state home and of the session.
          ".local/state/nvim/log", ".local/state/nvim/lsp.log", ".local/state/tool/logs/b", ".xsession-errors",
          ".local/share/xorg/Xorg.0.log", ".local/share/xorg/Xorg.0.log.old"})
        h.file(QString::fromUtf8(f), kBigLinuxCache);
    h.symlink(QStringLiteral(".steam/steam"), h.path(QStringLiteral(".local/share/Steam")));
    // Stays out: a browser's offline web data, sandboxed settings and user data, the snap's own data,
    // Steam's games and settings, Tidora's own folders, other state, hidden entries and too little.
    for (const char* f :
         {".config/google-chrome/Default/Service Worker/CacheStorage/x/n", ".var/app/org.gimp.GIMP/config/GIMP/o",
          ".var/app/org.gimp.GIMP/data/GIMP/p", ".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/D877/maps",
          "snap/discord/current/q", ".local/share/Steam/steamapps/common/Portal/r", ".local/share/Steam/config/s",
          ".cache/Tidora/t", ".config/Tidora/Cache/u", ".local/state/wireplumber/stream-properties", ".cache/.hidden/v",
          ".local/share/Steam/config/Cache/w"})
        h.file(QString::fromUtf8(f), kBigLinuxCache);
    h.file(QStringLiteral(".cache/small-tool/x"), 100'000);
}

} // namespace

// Every cache and log place of a Linux desktop home is a row: named after its owner where one is
// known (an installed application, or the desktop's, the system's and the tools' own caches), safe and
// chosen in advance then; choosable but never chosen in advance, graded check, where none is.
TEST(CacheScanLinux, EveryPlaceIsARowWithItsOwnerGradeAndChoice)
{
    test::TestHome h;
    linuxDesktopHome(h);
    CacheStore store;
    store.setScanner([&h](const QList<InstalledApp>&) { return CacheScan::collect(h.root(), linuxDesktopApps(h)); });
    store.setRunningProbe([] { return RunningApps(); });
    QCoro::waitFor(store.scan({}));
    const auto items = linuxItemsByPath(h, store.items());

    enum Choice { chosen, choosable, handsOff };
    struct Row {
        const char* path;
        CacheKind kind;
        const char* name;
        const char* owner;
        Risk risk;
        Choice choice;
    };
    const CacheKind app = CacheKind::app;
    const CacheKind sandbox = CacheKind::sandbox;
    const CacheKind inside = CacheKind::internalCache;
    const CacheKind log = CacheKind::log;
    const Risk safe = Risk::safe;
    const Risk check = Risk::check;
    // clang-format off
    const Row rows[] = {
        {".cache/mozilla", app, "Firefox", "org.mozilla.firefox", safe, chosen},
        {".cache/google-chrome", app, "Google Chrome", "com.google.Chrome", safe, chosen},
        {".cache/thumbnails", app, "thumbnails", "org.freedesktop.thumbnails", safe, chosen},
        {".thumbnails", app, "thumbnails", "org.freedesktop.thumbnails", safe, chosen},
        {".cache/mesa_shader_cache", app, "Mesa", "org.mesa3d.Mesa", safe, chosen},
        {".cache/nvidia", app, "NVIDIA", "com.nvidia.driver", safe, chosen},
        {".cache/fontconfig", app, "Fontconfig", "org.freedesktop.fontconfig", safe, chosen},
        {".cache/tracker3", app, "Tracker", "org.freedesktop.Tracker3", safe, chosen},
        {".cache/gnome-software", app, "GNOME Software", "org.gnome.Software", safe, chosen},
        {".cache/gstreamer-1.0", app, "GStreamer", "org.freedesktop.gstreamer", safe, chosen},
        {".cache/pip", app, "pip", "io.pypa.pip", safe, chosen},
        {".cache/go-build", app, "Go", "org.golang.go", safe, chosen},
        {".cache/ksycoca6_en_Mb9x2", app, "KDE", "org.kde.ksycoca", safe, chosen},
        {".cache/icon-cache.kcache", app, "KDE", "org.kde.kcache", safe, chosen},
        {".cache/spotify", app, "Spotify", "spotify", safe, chosen},
        {".cache/event-sound-cache.tdb.x86_64-pc-linux-gnu", app, "event-sound-cache.tdb.x86_64-pc-linux-gnu",
         nullptr, check, choosable},
        {".cache/JetBrains", app, "JetBrains", nullptr, check, choosable},
        {".cache/org.example.Tool", app, "org.example.Tool", "org.example.Tool", check, choosable},
        {".cache/nvim", app, "nvim", nullptr, check, choosable},
        {".local/share/Steam/appcache/httpcache", app, "Steam", "com.valvesoftware.Steam", safe, chosen},
        {".local/share/Steam/steamapps/shadercache", app, "Steam", "com.valvesoftware.Steam", safe, chosen},
        {".var/app/com.discordapp.Discord/cache", sandbox, "Discord", "com.discordapp.Discord", safe, chosen},
        {".var/app/org.gimp.GIMP/cache", sandbox, "org.gimp.GIMP", "org.gimp.GIMP", check, choosable},
        {"snap/discord/common/.cache", sandbox, "discord", "discord", check, choosable},
        {".var/app/com.discordapp.Discord/config/discord/Cache", inside, "Discord", "com.discordapp.Discord", safe,
         chosen},
        {".var/app/com.discordapp.Discord/config/discord/Code Cache", inside, "Discord", "com.discordapp.Discord",
         safe, chosen},
        {".var/app/com.discordapp.Discord/config/discord/GPUCache", inside, "Discord", "com.discordapp.Discord", safe,
         chosen},
        {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/cache", inside, "org.telegram.desktop",
         nullptr, check, choosable},
        {".var/app/org.telegram.desktop/data/TelegramDesktop/tdata/user_data/media_cache", inside,
         "org.telegram.desktop", nullptr, check, choosable},
        {".config/Slack/Cache", inside, "Slack", nullptr, check, choosable},
        {".config/Slack/Code Cache", inside, "Slack", nullptr, check, choosable},
        {".config/obsidian/GPUCache", inside, "Obsidian", "obsidian", safe, chosen},
        {".config/google-chrome/Default/Code Cache", inside, "Google Chrome", "com.google.Chrome", safe, chosen},
        {".cache/sddm", log, "sddm", nullptr, safe, chosen},
        {".cache/nvim/lsp.log", log, "nvim", nullptr, safe, chosen},
        {".local/share/Steam/logs", log, "Steam", "com.valvesoftware.Steam", safe, chosen},
        {".local/state/nvim/log", log, "nvim", nullptr, safe, chosen},
        {".local/state/nvim/lsp.log", log, "nvim", nullptr, safe, chosen},
        {".local/state/tool/logs", log, "tool", nullptr, safe, chosen},
        {".xsession-errors", log, ".xsession-errors", nullptr, safe, chosen},
        {".local/share/xorg/Xorg.0.log", log, "Xorg.0.log", nullptr, safe, chosen},
        {".local/share/xorg/Xorg.0.log.old", log, "Xorg.0.log.old", nullptr, safe, chosen},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        const QString key = QString::fromUtf8(r.path);
        ASSERT_TRUE(items.contains(key));
        const CacheItem& item = items[key];
        EXPECT_EQ(item.kind, r.kind);
        EXPECT_EQ(item.appName, QString::fromUtf8(r.name));
        EXPECT_EQ(item.bundleID, r.owner ? std::optional<QString>(QString::fromUtf8(r.owner)) : std::nullopt);
        EXPECT_EQ(item.risk, r.risk);
        EXPECT_EQ(item.isChoosable(), r.choice != handsOff);
        EXPECT_EQ(item.selected, r.choice == chosen);
        // An owner the scan names is no unknown one, and an unknown one says so.
        if (r.kind != log) {
            EXPECT_EQ(item.isKnownApp(), r.choice == chosen);
        }
        EXPECT_GE(item.size, CacheScan::minimumSize);
        // Every row can be moved: the guard lets it go.
        EXPECT_FALSE(SafetyGuard::blockReason(item.url));
    }
    EXPECT_EQ(items.size(), qsizetype(std::size(rows)))
        << QStringList(items.keys()).join(QLatin1Char('\n')).toStdString();
}

// A Flatpak application's cache and the caches among its settings are offered, its settings and data
// are not; the guard keeps the folders every application's places live in.
TEST(CacheScanLinux, AFlatpaksOwnFilesStayOut)
{
    test::TestHome h;
    linuxDesktopHome(h);
    QStringList offered;
    for (const CacheItem& item : CacheScan::collect(h.root(), {}))
        if (item.url.contains(QLatin1String("/.var/app/org.gimp.GIMP")))
            offered << item.url.mid(h.root().size() + 1);
    EXPECT_EQ(offered, QStringList{".var/app/org.gimp.GIMP/cache"});
    for (const char* kept : {".var/app", ".var", ".cache", ".config", ".local/share", ".local/state", ".steam"})
        EXPECT_TRUE(SafetyGuard::blockReason(h.path(QString::fromUtf8(kept)))) << kept;
}

// Caches kept in step with a cloud are not offered: ~/.cache may be a link into a synced folder (dotfiles
// shared between machines), known by its name or by the sync client's own settings.
TEST(CacheScanLinux, NothingInASyncedFolderIsOffered)
{
    const struct {
        const char* what;
        QString folder;
        bool configured;
        bool offered;
    } cases[] = {
        {"a plain folder", QStringLiteral("Disk/dotfiles"), false, true},
        {"Dropbox (Personal)", QStringLiteral("Dropbox (Personal)/dotfiles"), false, false},
        {"a folder Maestral syncs", QStringLiteral("Sync/dotfiles"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome h;
        if (c.configured)
            test::CloudFixtures::configure(h, test::CloudFixtures::Client::maestral, h.dir(QStringLiteral("Sync")));
        h.file(c.folder + QStringLiteral("/cache/thumbnailer/blob"), kBigLinuxCache);
        ASSERT_TRUE(QDir(h.path(QStringLiteral(".cache"))).removeRecursively());
        h.symlink(QStringLiteral(".cache"), h.path(c.folder + QStringLiteral("/cache")));
        const auto items = linuxItemsByPath(h, CacheScan::collect(h.root(), {}));
        EXPECT_EQ(items.contains(QStringLiteral(".cache/thumbnailer")), c.offered)
            << items.keys().join(' ').toStdString();
    }
}
