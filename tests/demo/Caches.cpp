#include "DemoParts.h"
#include "support/AppIcon.h"

#include <QColor>

// Caches, logs and Mail of a well-used Mac, for the caches pane; applications in ~/Applications so
// most folders find their owner.
using tidora::test::TestHome;

namespace {

constexpr qint64 MB = 1 << 20;

struct Bundle {
    const char* name;
    const char* id;
    QColor colour;
    const char* symbol;
};

void applications(TestHome& h)
{
    const Bundle bundles[] = {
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
    for (const Bundle& b : bundles)
        h.app(QStringLiteral("Applications/%1.app").arg(QString::fromUtf8(b.name)), QString::fromUtf8(b.id),
              QString::fromUtf8(b.name), QStringLiteral("1.0"), 16 << 10,
              tidora::test::appIcon(b.colour, QString::fromUtf8(b.symbol)));
}

void files(TestHome& h, const QString& folder, std::initializer_list<std::pair<const char*, qint64>> list)
{
    for (const auto& [name, bytes] : list)
        h.file(folder + QLatin1Char('/') + QString::fromUtf8(name), bytes);
}

void appCaches(TestHome& h)
{
    files(h, QStringLiteral("Library/Caches/com.microsoft.VSCode.ShipIt"), {{"update.zip", 6 * MB}});
    files(h, QStringLiteral("Library/Caches/com.tinyspeck.slackmacgap"),
          {{"Cache.db", 5 * MB}, {"fsCachedData/1", 4 * MB}});
    // A vendor folder: Photoshop is known, CoreSync belongs to no single application.
    files(h, QStringLiteral("Library/Caches/Adobe/Photoshop"), {{"MRU Cache/thumbs.db", 9 * MB}});
    files(h, QStringLiteral("Library/Caches/Adobe/CoreSync"), {{"sync.db", 3 * MB}});
    files(h, QStringLiteral("Library/Caches/com.kakao.KakaoTalkMac"), {{"Image/cache_1", 7 * MB}});
    files(h, QStringLiteral("Library/Caches/Homebrew"), {{"downloads/wget--1.24.5.bottle.tar.gz", 8 * MB}});
    files(h, QStringLiteral("Library/Caches/com.apple.Music"), {{"artwork.db", 6 * MB}});
    files(h, QStringLiteral("Library/Caches/pip"), {{"http/a.bin", 512 << 10}}); // too small to list
}

void sandboxCaches(TestHome& h)
{
    files(h, QStringLiteral("Library/Containers/com.readdle.PDFExpert-Mac/Data/Library/Caches"),
          {{"Thumbnails/page-1", 8 * MB}});
    files(h, QStringLiteral("Library/Containers/com.culturedcode.ThingsMac/Data/Library/Caches"),
          {{"com.culturedcode.ThingsMac/Cache.db", 3 * MB}});
    files(h, QStringLiteral("Library/Containers/com.apple.Safari/Data/Library/Caches"), {{"WebKit/cache", 5 * MB}});
}

void supportCaches(TestHome& h)
{
    const QString support = QStringLiteral("Library/Application Support/");
    files(h, support + QStringLiteral("Code"),
          {{"Cache/data_1", 7 * MB},
           {"Code Cache/js/index", 5 * MB},
           {"GPUCache/data_0", 2 * MB},
           {"User/settings.json", 4 << 10}});
    files(h, support + QStringLiteral("Slack"),
          {{"Cache/Cache_Data/data_1", 6 * MB}, {"Code Cache/js/index", 4 * MB}, {"GPUCache/data_0", 3 * MB / 2}});
    files(h, support + QStringLiteral("discord"), {{"Cache/Cache_Data/data_1", 5 * MB}, {"Code Cache/wasm/a", 3 * MB}});
    files(h, support + QStringLiteral("Notion"), {{"Partitions/notion/Cache/Cache_Data/f_0001", 6 * MB}});
    // Chrome's own caches are listed; what web applications keep for offline use is not.
    files(h, support + QStringLiteral("Google/Chrome/Default"),
          {{"Code Cache/js/index", 6 * MB},
           {"GPUCache/data_0", 2 * MB},
           {"Service Worker/CacheStorage/Cache/a", 4 * MB}});
    files(h, support + QStringLiteral("Steam/steamapps/common/Game/Cache"), {{"shader.bin", 2 * MB}});
}

void logs(TestHome& h)
{
    files(h, QStringLiteral("Library/Logs/Slack"), {{"browser.log", 2 * MB}});
    files(h, QStringLiteral("Library/Logs/zoom.us"), {{"zoom_stdout_stderr.log", 3 * MB}});
    files(h, QStringLiteral("Library/Logs/JetBrains/IntelliJIdea2025.1"), {{"idea.log", 2 * MB}});
    files(h, QStringLiteral("Library/Logs/Adobe/Lightroom Classic"), {{"lr.log", 3 * MB / 2}});
}

void mail(TestHome& h)
{
    const QString data = QStringLiteral("Library/Containers/com.apple.mail/Data/Library/");
    files(h, data + QStringLiteral("Caches"), {{"com.apple.mail/Cache.db", 5 * MB}});
    files(h, data + QStringLiteral("Mail Downloads"),
          {{"2F1C/견적서_2026.pdf", 2 * MB}, {"9A04/Project Brief.key", 2 * MB}});
    files(h, QStringLiteral("Library/Mail/V10/6B1E-0C2A/INBOX.mbox/31F2-77D0/Data/Attachments"),
          {{"1204/2/계약서.pdf", 4 * MB}, {"1311/3/photos.zip", 3 * MB}});
    files(h, QStringLiteral("Library/Mail/V10/6B1E-0C2A/INBOX.mbox/31F2-77D0/Data/Messages"),
          {{"1204.emlx", 64 << 10}});
}

// What a Linux desktop keeps in the same places' counterparts: the XDG cache (browsers, thumbnails, an
// application no installed one names), Electron and Chromium caches beside their settings in
// ~/.config, a Flatpak's and a snap's cache (their settings and data stay out), the session's logs.
void linuxCaches(TestHome& h)
{
    files(h, QStringLiteral(".cache/mozilla/firefox/x7k2.default-release/cache2/entries"),
          {{"0A1F", 9 * MB}, {"7C3E", 4 * MB}});
    files(h, QStringLiteral(".cache/google-chrome/Default/Cache/Cache_Data"), {{"data_1", 8 * MB}});
    files(h, QStringLiteral(".cache/thumbnails/large"), {{"5f2c.png", 3 * MB}, {"8a1d.png", 2 * MB}});
    files(h, QStringLiteral(".cache/spotify/Data/af"), {{"af31.file", 6 * MB}});
    files(h, QStringLiteral(".config/Code"),
          {{"Cache/Cache_Data/data_1", 3 * MB},
           {"CachedData/8f4e/chrome/js/index", 5 * MB},
           {"Service Worker/CacheStorage/a1/index", 2 * MB},
           {"User/settings.json", 4 << 10}});
    files(h, QStringLiteral(".config/google-chrome/Default"),
          {{"Code Cache/js/index", 4 * MB}, {"Service Worker/CacheStorage/b2/data", 3 * MB}});
    files(h, QStringLiteral(".var/app/org.gimp.GIMP"),
          {{"cache/gimp/2.10/thumbnails/a.png", 5 * MB},
           {"config/GIMP/2.10/sessionrc", 8 << 10},
           {"data/GIMP/2.10/brushes/big.gbr", 4 * MB}});
    files(h, QStringLiteral("snap/discord/common/.cache/discord/Cache"), {{"data_0", 4 * MB}});
    files(h, QStringLiteral(".local/state/nvim"), {{"log", 2 * MB}});
    h.file(QStringLiteral(".xsession-errors"), 3 * MB / 2);
    h.file(QStringLiteral(".local/share/xorg/Xorg.0.log"), 2 * MB);
}

} // namespace

static tidora::demo::Register part("caches", [](TestHome& h) {
    applications(h);
    appCaches(h);
    sandboxCaches(h);
    supportCaches(h);
    logs(h);
    mail(h);
    linuxCaches(h);
});
