// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/AppIcon.h"

#include <QColor>

// Caches, logs and Mail of a well-used Mac, for the caches pane; applications in ~/Applications so
// most folders find their owner.
using tidora::test::TestHome;

namespace {

using tidora::test::MiB;

// One application bundle to install. The strings are UTF-8 and are decoded with fromUtf8 where
// they are used.
struct CacheBundle {
    // Serves twice: as the bundle's folder name before ".app" and as the name passed to h.app().
    const char* name;
    // Cache and container folders further down repeat some of these identifiers, such as
    // com.kakao.KakaoTalkMac, so changing one here separates that application from its folders.
    const char* id;
    QColor colour;
    const char* symbol;
};

// Spotify and Google Chrome have no folder under Library/Caches in this part; the "basics" part
// writes those, so the match needs both parts.
void applications(TestHome& h)
{
    const CacheBundle bundles[] = {
        {"Visual Studio Code", "com.microsoft.VSCode", QColor(0, 122, 204), "chevron.left.forwardslash.chevron.right"},
        {"Slack", "com.tinyspeck.slackmacgap", QColor(74, 21, 75), "textformat"},
        {"Discord", "com.hnc.Discord", QColor(88, 101, 242), "sparkles"},
        {"Notion", "notion.id", QColor(40, 40, 40), "doc.text"},
        {"KakaoTalk", "com.kakao.KakaoTalkMac", QColor(250, 200, 0), "envelope"},
        {"Spotify", "com.spotify.client", QColor(30, 185, 84), "film.stack"},
        {"Google Chrome", "com.google.Chrome", QColor(66, 133, 244), "globe"},
        {"Adobe Photoshop 2025", "com.adobe.Photoshop", QColor(0, 30, 54), "camera.viewfinder"},
        {"Adobe Lightroom Classic", "com.adobe.LightroomClassicCC7", QColor(0, 38, 66), "slider.horizontal.3"},
        {"PDF Expert", "com.readdle.PDFExpert-Mac", QColor(230, 60, 50), "doc.fill"},
    };
    // The row for Slack becomes Applications/Slack.app with a payload of 16 KiB, small because
    // these bundles only need to exist as owners for the caches.
    for (const CacheBundle& b : bundles)
        h.app(QStringLiteral("Applications/%1.app").arg(QString::fromUtf8(b.name)), QString::fromUtf8(b.id),
              QString::fromUtf8(b.name), QStringLiteral("1.0"), 16 << 10,
              tidora::test::appIcon(b.colour, QString::fromUtf8(b.symbol)));
}

// Writes each listed file below one folder of the home. A name may hold subfolders:
// "fsCachedData/1" under the Slack folder becomes
// Library/Caches/com.tinyspeck.slackmacgap/fsCachedData/1. The sizes are in bytes, and the folder
// must come without a trailing slash because one is added here.
void cacheFiles(TestHome& h, const QString& folder, std::initializer_list<std::pair<const char*, qint64>> list)
{
    for (const auto& [name, bytes] : list)
        h.file(folder + QLatin1Char('/') + QString::fromUtf8(name), bytes);
}

void appCaches(TestHome& h)
{
    // The folder is Visual Studio Code's identifier plus ".ShipIt", so an exact comparison with
    // the installed identifier does not match it; only a comparison by prefix does.
    cacheFiles(h, QStringLiteral("Library/Caches/com.microsoft.VSCode.ShipIt"), {{"update.zip", 6 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap"),
               {{"Cache.db", 5 * MiB}, {"fsCachedData/1", 4 * MiB}});
    // A vendor folder: Photoshop is known, CoreSync belongs to no single application.
    cacheFiles(h, QStringLiteral("Library/Caches/Adobe/Photoshop"), {{"MRU Cache/thumbs.db", 9 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Caches/Adobe/CoreSync"), {{"sync.db", 3 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Caches/com.kakao.KakaoTalkMac"), {{"Image/cache_1", 7 * MiB}});
    // No bundle from applications() corresponds to Homebrew, or to com.apple.Music and pip below,
    // so these folders cover caches without an owner in that list.
    cacheFiles(h, QStringLiteral("Library/Caches/Homebrew"), {{"downloads/wget--1.24.5.bottle.tar.gz", 8 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Caches/com.apple.Music"), {{"artwork.db", 6 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Caches/pip"), {{"http/a.bin", 512 << 10}}); // too small to list
}

// Sandboxed applications keep their caches inside a container named by bundle identifier. Of the
// three here, only PDF Expert is installed by applications(); Things and Safari are not.
void sandboxCaches(TestHome& h)
{
    cacheFiles(h, QStringLiteral("Library/Containers/com.readdle.PDFExpert-Mac/Data/Library/Caches"),
               {{"Thumbnails/page-1", 8 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Containers/com.culturedcode.ThingsMac/Data/Library/Caches"),
               {{"com.culturedcode.ThingsMac/Cache.db", 3 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Containers/com.apple.Safari/Data/Library/Caches"),
               {{"WebKit/cache", 5 * MiB}});
}

// These folders go by product names rather than bundle identifiers: "Code" belongs to Visual
// Studio Code, and "discord" is in lower case while the bundle is Discord.app. Caches sit directly
// beside data that is not cache, such as the 4 KiB User/settings.json.
void supportCaches(TestHome& h)
{
    const QString support = QStringLiteral("Library/Application Support/");
    cacheFiles(h, support + QStringLiteral("Code"),
               {{"Cache/data_1", 7 * MiB},
                {"Code Cache/js/index", 5 * MiB},
                {"GPUCache/data_0", 2 * MiB},
                {"User/settings.json", 4 << 10}});
    // Sizes are whole bytes, so one and a half MiB is written as 3 * MiB / 2, multiplying before
    // dividing.
    cacheFiles(
        h, support + QStringLiteral("Slack"),
        {{"Cache/Cache_Data/data_1", 6 * MiB}, {"Code Cache/js/index", 4 * MiB}, {"GPUCache/data_0", 3 * MiB / 2}});
    cacheFiles(h, support + QStringLiteral("discord"),
               {{"Cache/Cache_Data/data_1", 5 * MiB}, {"Code Cache/wasm/a", 3 * MiB}});
    // The cache lies two levels deeper than Slack's, below Partitions/notion, so a look at only
    // the direct children of the support folder does not reach it.
    cacheFiles(h, support + QStringLiteral("Notion"), {{"Partitions/notion/Cache/Cache_Data/f_0001", 6 * MiB}});
    // Chrome's own caches are listed; what web applications keep for offline use is not.
    cacheFiles(h, support + QStringLiteral("Google/Chrome/Default"),
               {{"Code Cache/js/index", 6 * MiB},
                {"GPUCache/data_0", 2 * MiB},
                {"Service Worker/CacheStorage/Cache/a", 4 * MiB}});
    // This folder is called Cache but sits among a game's installed files, a case where the name
    // alone says little about what the folder holds.
    cacheFiles(h, support + QStringLiteral("Steam/steamapps/common/Game/Cache"), {{"shader.bin", 2 * MiB}});
}

// Log folders are named in several ways: by application (Slack), by vendor and versioned product
// (JetBrains), and by vendor and product (Adobe/Lightroom Classic, whose bundle is called Adobe
// Lightroom Classic).
void logs(TestHome& h)
{
    cacheFiles(h, QStringLiteral("Library/Logs/Slack"), {{"browser.log", 2 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Logs/zoom.us"), {{"zoom_stdout_stderr.log", 3 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Logs/JetBrains/IntelliJIdea2025.1"), {{"idea.log", 2 * MiB}});
    cacheFiles(h, QStringLiteral("Library/Logs/Adobe/Lightroom Classic"), {{"lr.log", 3 * MiB / 2}});
}

void mail(TestHome& h)
{
    // Ends in a slash because folder names are appended to it directly; cacheFiles adds only the
    // slash before each file name.
    const QString data = QStringLiteral("Library/Containers/com.apple.mail/Data/Library/");
    cacheFiles(h, data + QStringLiteral("Caches"), {{"com.apple.mail/Cache.db", 5 * MiB}});
    cacheFiles(h, data + QStringLiteral("Mail Downloads"),
               {{"2F1C/견적서_2026.pdf", 2 * MiB}, {"9A04/Project Brief.key", 2 * MiB}});
    // The first number is the message an attachment belongs to: 1204/2 goes with 1204.emlx,
    // written below. No message file is written for 1311.
    cacheFiles(h, QStringLiteral("Library/Mail/V10/6B1E-0C2A/INBOX.mbox/31F2-77D0/Data/Attachments"),
               {{"1204/2/계약서.pdf", 4 * MiB}, {"1311/3/photos.zip", 3 * MiB}});
    // The message itself is kept apart from its attachments, in a sibling folder, and is only 64
    // KiB.
    cacheFiles(h, QStringLiteral("Library/Mail/V10/6B1E-0C2A/INBOX.mbox/31F2-77D0/Data/Messages"),
               {{"1204.emlx", 64 << 10}});
}

// What a Linux desktop keeps in the same places' counterparts: the XDG cache (browsers, thumbnails, an
// application no installed one names), Electron and Chromium caches beside their settings in
// ~/.config, a Flatpak's and a snap's cache (their settings and data stay out), the session's logs.
void linuxCaches(TestHome& h)
{
    cacheFiles(h, QStringLiteral(".cache/mozilla/firefox/x7k2.default-release/cache2/entries"),
               {{"0A1F", 9 * MiB}, {"7C3E", 4 * MiB}});
    cacheFiles(h, QStringLiteral(".cache/google-chrome/Default/Cache/Cache_Data"), {{"data_1", 8 * MiB}});
    cacheFiles(h, QStringLiteral(".cache/thumbnails/large"), {{"5f2c.png", 3 * MiB}, {"8a1d.png", 2 * MiB}});
    cacheFiles(h, QStringLiteral(".cache/spotify/Data/af"), {{"af31.file", 6 * MiB}});
    // The same editor as "Code" in supportCaches, in its Linux location. Both layouts share one
    // home, so the two folders exist side by side.
    cacheFiles(h, QStringLiteral(".config/Code"),
               {{"Cache/Cache_Data/data_1", 3 * MiB},
                {"CachedData/8f4e/chrome/js/index", 5 * MiB},
                {"Service Worker/CacheStorage/a1/index", 2 * MiB},
                {"User/settings.json", 4 << 10}});
    cacheFiles(h, QStringLiteral(".config/google-chrome/Default"),
               {{"Code Cache/js/index", 4 * MiB}, {"Service Worker/CacheStorage/b2/data", 3 * MiB}});
    // The folder given is the Flatpak's root, so one call writes all three kinds: 5 MiB of cache,
    // 8 KiB of settings and 4 MiB of data. The data is large enough that size alone does not tell
    // it from cache.
    cacheFiles(h, QStringLiteral(".var/app/org.gimp.GIMP"),
               {{"cache/gimp/2.10/thumbnails/a.png", 5 * MiB},
                {"config/GIMP/2.10/sessionrc", 8 << 10},
                {"data/GIMP/2.10/brushes/big.gbr", 4 * MiB}});
    cacheFiles(h, QStringLiteral("snap/discord/common/.cache/discord/Cache"), {{"data_0", 4 * MiB}});
    cacheFiles(h, QStringLiteral(".local/state/nvim"), {{"log", 2 * MiB}});
    // Written with h.file because it lies directly in the home: cacheFiles with an empty folder
    // would put a slash in front of the name.
    h.file(QStringLiteral(".xsession-errors"), 3 * MiB / 2);
    h.file(QStringLiteral(".local/share/xorg/Xorg.0.log"), 2 * MiB);
}

} // namespace

// The steps write to separate paths, so none replaces another's files. A new step should keep to
// that, as a repeated path would make the result depend on the order.
static tidora::demo::Register cachesPart("caches", [](TestHome& h) {
    applications(h);
    appCaches(h);
    sandboxCaches(h);
    supportCaches(h);
    logs(h);
    mail(h);
    linuxCaches(h);
});
