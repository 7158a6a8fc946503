#include "core/SafetyGuard.h"
#include "features/caches/CacheScan.h"
#include "features/caches/CacheStore.h"

#include "support/TestHome.h"

#include <QCoroTask>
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

InstalledApp linuxApp(const QString& name, const QString& id)
{
    InstalledApp a;
    a.url = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
    a.name = name;
    a.bundleID = id;
    return a;
}

// A Linux desktop home: browsers, thumbnails and an unknown application in the XDG cache, Electron and
// Chromium caches beside their settings, a Flatpak's and a snap's folders, state logs and the
// session's logs; and what must stay out beside them.
void linuxHome(test::TestHome& h)
{
    for (const char* f : {".cache/mozilla/firefox/p.default/cache2/entries/a", ".cache/google-chrome/Default/Cache/b",
                          ".cache/thumbnails/large/c.png", ".cache/spotify/Data/d", ".cache/org.example.Tool/e",
                          ".config/Code/CachedData/8f4e/f", ".config/Code/Service Worker/CacheStorage/a1/g",
                          ".config/Code/Service Worker/ScriptCache/h", ".config/google-chrome/Default/Code Cache/js/i",
                          ".var/app/org.gimp.GIMP/cache/gimp/j", ".var/app/org.example.Known/cache/k",
                          "snap/discord/common/.cache/discord/l", ".local/state/nvim/log", ".local/state/tool/logs/m",
                          ".xsession-errors", ".local/share/xorg/Xorg.0.log"})
        h.file(QString::fromUtf8(f), kBigLinuxCache);
    // Stays out: a browser's offline web data, a Flatpak's settings and data, the snap's own data,
    // Tidora's own folders, other state, hidden entries and too little.
    for (const char* f :
         {".config/google-chrome/Default/Service Worker/CacheStorage/x/n", ".var/app/org.gimp.GIMP/config/GIMP/o",
          ".var/app/org.gimp.GIMP/data/GIMP/p", "snap/discord/current/q", ".cache/Tidora/r", ".config/Tidora/Cache/s",
          ".local/state/wireplumber/stream-properties", ".cache/.hidden/t", ".local/share/xorg/Xorg.0.log.old",
          ".local/share/Steam/config/Cache/u"})
        h.file(QString::fromUtf8(f), kBigLinuxCache);
    h.file(QStringLiteral(".cache/fontconfig/small"), 100'000);
}

} // namespace

// Each Linux place joins the source of its Mac twin: kind, name, owner and grade as there.
TEST(CacheScanLinux, PlacesKindsOwnersAndGrades)
{
    test::TestHome h;
    linuxHome(h);
    const auto items = linuxItemsByPath(
        h, CacheScan::collect(h.root(), {linuxApp(QStringLiteral("Known"), QStringLiteral("org.example.Known"))}));
    struct Row {
        const char* path;
        CacheKind kind;
        QString name;
        const char* bundleID;
        Risk risk;
        QStringList programs;
    };
    // clang-format off
    const Row rows[] = {
        {".cache/mozilla", CacheKind::app, "Firefox", "org.mozilla.firefox", Risk::safe,
         {"firefox", "firefox-esr", "firefox-bin"}},
        {".cache/google-chrome", CacheKind::app, "Google Chrome", "com.google.Chrome", Risk::safe, {"chrome"}},
        {".cache/thumbnails", CacheKind::app, "thumbnails", "org.freedesktop.thumbnails", Risk::safe, {}},
        {".cache/spotify", CacheKind::app, "spotify", nullptr, Risk::check, {}},
        {".cache/org.example.Tool", CacheKind::app, "org.example.Tool", "org.example.Tool", Risk::check, {}},
        {".var/app/org.gimp.GIMP/cache", CacheKind::sandbox, "org.gimp.GIMP", "org.gimp.GIMP", Risk::check,
         {"org.gimp.GIMP"}},
        {".var/app/org.example.Known/cache", CacheKind::sandbox, "Known", "org.example.Known", Risk::safe,
         {"org.example.Known"}},
        {"snap/discord/common/.cache", CacheKind::sandbox, "discord", "discord", Risk::check, {"discord"}},
        {".config/Code/CachedData", CacheKind::internalCache, "Code", nullptr, Risk::check, {}},
        {".config/Code/Service Worker/CacheStorage", CacheKind::internalCache, "Code", nullptr, Risk::check, {}},
        {".config/Code/Service Worker/ScriptCache", CacheKind::internalCache, "Code", nullptr, Risk::check, {}},
        {".config/google-chrome/Default/Code Cache", CacheKind::internalCache, "Google Chrome", "com.google.Chrome",
         Risk::safe, {"chrome"}},
        {".local/state/nvim/log", CacheKind::log, "nvim", nullptr, Risk::safe, {}},
        {".local/state/tool/logs", CacheKind::log, "tool", nullptr, Risk::safe, {}},
        {".xsession-errors", CacheKind::log, ".xsession-errors", nullptr, Risk::safe, {}},
        {".local/share/xorg/Xorg.0.log", CacheKind::log, "Xorg.0.log", nullptr, Risk::safe, {}},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        const QString key = QString::fromUtf8(r.path);
        ASSERT_TRUE(items.contains(key));
        const CacheItem& item = items[key];
        EXPECT_EQ(item.kind, r.kind);
        EXPECT_EQ(item.appName, r.name);
        EXPECT_EQ(item.bundleID, r.bundleID ? std::optional<QString>(QString::fromUtf8(r.bundleID)) : std::nullopt);
        EXPECT_EQ(item.risk, r.risk);
        EXPECT_EQ(item.programs, r.programs);
        EXPECT_GE(item.size, CacheScan::minimumSize);
    }
    EXPECT_EQ(items.size(), qsizetype(std::size(rows)))
        << QStringList(items.keys()).join(QLatin1Char('\n')).toStdString();
}

// A Flatpak application's cache is offered and its settings and data are not; the guard lets the
// cache go, and keeps the folders every application's places live in.
TEST(CacheScanLinux, AFlatpaksCacheIsOfferedItsConfigAndDataStayOut)
{
    test::TestHome h;
    linuxHome(h);
    QStringList offered;
    for (const CacheItem& item : CacheScan::collect(h.root(), {}))
        if (item.url.contains(QLatin1String("/.var/app/org.gimp.GIMP")))
            offered << item.url.mid(h.root().size() + 1);
    EXPECT_EQ(offered, QStringList{".var/app/org.gimp.GIMP/cache"});
    EXPECT_FALSE(SafetyGuard::blockReason(h.path(QStringLiteral(".var/app/org.gimp.GIMP/cache"))));
    for (const char* kept : {".var/app", ".var", ".cache", ".config", ".local/share", ".local/state"})
        EXPECT_TRUE(SafetyGuard::blockReason(h.path(QString::fromUtf8(kept)))) << kept;
}

// A browser that runs keeps its caches: marked running, not chosen.
TEST(CacheScanLinux, TheCacheOfARunningProgramIsNotChosen)
{
    test::TestHome h;
    linuxHome(h);
    CacheStore store;
    store.setScanner([root = h.root()](const QList<InstalledApp>& apps) { return CacheScan::collect(root, apps); });
    store.setRunningProbe([] { return RunningApps::fromList({}); });
    store.setProgramsProbe([] {
        return QSet<QString>{QStringLiteral("firefox-esr"), QStringLiteral("org.gimp.gimp")};
    });
    QCoro::waitFor(store.scan({}));
    const auto items = linuxItemsByPath(h, store.items());
    EXPECT_TRUE(items[QStringLiteral(".cache/mozilla")].running);
    EXPECT_FALSE(items[QStringLiteral(".cache/mozilla")].selected);
    EXPECT_TRUE(items[QStringLiteral(".var/app/org.gimp.GIMP/cache")].running);
    EXPECT_FALSE(items[QStringLiteral(".cache/google-chrome")].running);
    EXPECT_TRUE(items[QStringLiteral(".cache/google-chrome")].selected);
    EXPECT_TRUE(items[QStringLiteral(".xsession-errors")].selected);
}
