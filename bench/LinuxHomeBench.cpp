// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"
#include "HomeWriter.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <utility>

namespace {

using tidora::bench::HomeWriter;

const QByteArray kTreeVersion = "linux-home 2\n";
constexpr qint64 KB = 1024;
constexpr qint64 MB = 1024 * KB;

// tidora-bench linux-home DIR: a Linux desktop home of about 6 GB and 150,000 files, all bytes
// allocated: one person who browses with Firefox and Chromium-based browsers, codes with
// pip/npm/Go/Rust/Gradle/Yarn, VS Code and a JetBrains IDE, plays through Steam, uses Flatpak and Snap
// applications and takes GNOME and Spectacle screenshots; English XDG folders. Made once; a tree of
// this version already there is kept. Prints the cache and log places, each after its group and a
// tab, for `du -s -B1`.
int linuxHomeCommand(int argc, char** argv)
{
    if (argc < 1) {
        std::fprintf(stderr, "usage: tidora-bench linux-home DIR\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[0])).absolutePath();
    // Group, then place: what a Linux cleaner's cache and log cleaners empty (the whole XDG cache with
    // the thumbnails, browsers' caches beside their settings, the X session's logs), then the
    // developer, Flatpak, Snap and state places the review also reads.
    const QList<std::pair<const char*, QStringList>> places{
        {"cleaner",
         {".cache", ".config/google-chrome/Default/Code Cache", ".config/google-chrome/Default/GPUCache",
          ".config/chromium/Default/Code Cache", ".config/chromium/Default/GPUCache",
          ".config/BraveSoftware/Brave-Browser/Default/Code Cache", ".xsession-errors", ".xsession-errors.old",
          ".local/share/xorg/Xorg.0.log"}},
        {"more",
         {".config/Code/Cache", ".config/Code/CachedData", ".config/Code/Code Cache", ".config/Code/GPUCache",
          ".npm/_cacache", "go/pkg/mod/cache", ".cargo/registry/cache", ".gradle/caches",
          ".var/app/com.spotify.Client/cache", ".var/app/org.mozilla.firefox/cache", "snap/firefox/common/.cache",
          ".local/state/nvim/log"}},
    };
    const auto printPlaces = [&] {
        for (const auto& [group, list] : places)
            for (const QString& p : list)
                std::printf("%s\t%s\n", group, qPrintable(home + QLatin1Char('/') + p));
    };
    if (QFile marker(home + QStringLiteral("/.tree"));
        marker.open(QIODevice::ReadOnly) && marker.readAll() == kTreeVersion) {
        printPlaces();
        return 0;
    }
    QDir(home).removeRecursively();
    HomeWriter w(home);
    bool ok = w.text(QStringLiteral(".config/user-dirs.dirs"),
                     "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                     "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\nXDG_PUBLICSHARE_DIR=\"$HOME/Public\"\n"
                     "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    // Browsers: their caches, and beside them what is the user's (profiles, offline web data).
    w.sized(QStringLiteral(".cache/mozilla/firefox/k3x9.default-release/cache2/entries"), 6000, 48 * KB);
    w.sized(QStringLiteral(".mozilla/firefox/k3x9.default-release/storage/default"), 2000, 32 * KB);
    w.sized(QStringLiteral(".cache/google-chrome/Default/Cache/Cache_Data"), 4000, 64 * KB);
    w.sized(QStringLiteral(".config/google-chrome/Default/Code Cache/js"), 1500, 32 * KB);
    w.sized(QStringLiteral(".config/google-chrome/Default/GPUCache"), 20, 512 * KB);
    w.sized(QStringLiteral(".config/google-chrome/Default/Service Worker/CacheStorage"), 800, 64 * KB);
    w.sized(QStringLiteral(".config/google-chrome/Default/IndexedDB"), 300, 64 * KB);
    w.sized(QStringLiteral(".cache/chromium/Default/Cache/Cache_Data"), 2500, 48 * KB);
    w.sized(QStringLiteral(".config/chromium/Default/Code Cache/js"), 900, 32 * KB);
    w.sized(QStringLiteral(".config/chromium/Default/GPUCache"), 12, 512 * KB);
    w.sized(QStringLiteral(".config/chromium/Default/Local Storage/leveldb"), 100, 64 * KB);
    w.sized(QStringLiteral(".cache/BraveSoftware/Brave-Browser/Default/Cache/Cache_Data"), 2000, 48 * KB);
    w.sized(QStringLiteral(".config/BraveSoftware/Brave-Browser/Default/Code Cache/js"), 800, 32 * KB);
    w.sized(QStringLiteral(".cache/thumbnails/normal"), 5000, 12 * KB);
    w.sized(QStringLiteral(".cache/thumbnails/large"), 2500, 40 * KB);
    // Editors and tools.
    w.sized(QStringLiteral(".config/Code/Cache/Cache_Data"), 600, 64 * KB);
    w.sized(QStringLiteral(".config/Code/CachedData/1e2f"), 400, 160 * KB);
    w.sized(QStringLiteral(".config/Code/Code Cache/js"), 800, 48 * KB);
    w.sized(QStringLiteral(".config/Code/GPUCache"), 10, 256 * KB);
    w.sized(QStringLiteral(".config/Code/User/workspaceStorage"), 500, 40 * KB);
    w.sized(QStringLiteral(".cache/JetBrains/IntelliJIdea2024.3/caches"), 3000, 96 * KB);
    w.sized(QStringLiteral(".cache/pip/http-v2"), 2000, 180 * KB);
    w.sized(QStringLiteral(".cache/yarn/v6"), 4000, 24 * KB);
    w.sized(QStringLiteral(".cache/go-build"), 6000, 80 * KB);
    w.sized(QStringLiteral(".cache/typescript/5.6/node_modules"), 2000, 8 * KB);
    w.sized(QStringLiteral(".npm/_cacache/content-v2"), 8000, 40 * KB);
    w.sized(QStringLiteral("go/pkg/mod/cache/download"), 3000, 64 * KB);
    w.sized(QStringLiteral("go/pkg/mod/golang.org"), 6000, 12 * KB);
    w.sized(QStringLiteral(".cargo/registry/cache/index.crates.io-6f17d22bba15001f"), 600, 200 * KB);
    w.sized(QStringLiteral(".cargo/registry/src/index.crates.io-6f17d22bba15001f"), 12000, 8 * KB);
    w.sized(QStringLiteral(".gradle/caches/modules-2/files-2.1"), 5000, 96 * KB);
    w.sized(QStringLiteral(".m2/repository"), 3000, 48 * KB);
    // Applications: an unknown one's cache, Flatpaks and a snap with their settings and data.
    w.sized(QStringLiteral(".cache/spotify/Data"), 1500, 128 * KB);
    w.sized(QStringLiteral(".var/app/com.spotify.Client/cache/spotify/Data"), 1200, 128 * KB);
    w.sized(QStringLiteral(".var/app/com.spotify.Client/config/spotify"), 50, 8 * KB);
    w.sized(QStringLiteral(".var/app/org.mozilla.firefox/cache/mozilla"), 1500, 48 * KB);
    w.sized(QStringLiteral(".var/app/org.mozilla.firefox/.mozilla/firefox/p"), 800, 64 * KB);
    w.sized(QStringLiteral("snap/firefox/common/.cache/mozilla"), 2000, 48 * KB);
    w.sized(QStringLiteral("snap/firefox/5091/.mozilla/firefox/p"), 600, 64 * KB);
    w.sized(QStringLiteral(".local/share/Steam/steamapps/common/Stardew Valley"), 1500, 300 * KB);
    ok = w.file(QStringLiteral(".local/share/Steam/steamapps/common/Portal 2/pak01_000.vpk"), 700 * MB) && ok;
    // The session's logs.
    ok = w.file(QStringLiteral(".xsession-errors"), 24 * MB) && ok;
    ok = w.file(QStringLiteral(".xsession-errors.old"), 9 * MB) && ok;
    ok = w.file(QStringLiteral(".local/share/xorg/Xorg.0.log"), 2 * MB) && ok;
    ok = w.file(QStringLiteral(".local/state/nvim/log"), 3 * MB) && ok;
    // The user's own files, screenshots, downloads.
    w.sized(QStringLiteral("Documents/work"), 30000, 4 * KB);
    w.sized(QStringLiteral("Pictures/2024"), 1500, 400 * KB);
    // GNOME's captures and recordings, and Spectacle's, which saves to a folder of its own.
    for (int i = 0; i < 60; ++i)
        ok = w.file(QStringLiteral("Pictures/Screenshots/Screenshot from 2026-11-%1 10-%2-00.png")
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 60, 2, 10, QLatin1Char('0')),
                    300 * KB) &&
             ok;
    for (int i = 0; i < 3; ++i)
        ok = w.file(QStringLiteral("Videos/Screencasts/Screencast from 2026-11-0%1 09-00-00.webm").arg(i + 1),
                    14 * MB) &&
             ok;
    ok = w.text(QStringLiteral(".config/spectaclerc"),
                "[ImageSave]\nimageSaveLocation=file://" + QFile::encodeName(home) + "/Pictures/Spectacle/\n") &&
         ok;
    for (int i = 0; i < 20; ++i)
        ok = w.file(QStringLiteral("Pictures/Spectacle/Screenshot_202611%1_1130%2.png")
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i, 2, 10, QLatin1Char('0')),
                    250 * KB) &&
             ok;
    ok = w.download(QStringLiteral("Downloads/code_1.96.2-1734607745_amd64.deb"), 98 * MB) && ok;
    ok = w.download(QStringLiteral("Downloads/Obsidian-1.7.7.AppImage"), 118 * MB) && ok;
    w.many(QStringLiteral("Projects/src"), 20000);
    if (!ok) {
        std::fprintf(stderr, "tidora-bench: cannot write the home\n");
        return 1;
    }
    QFile marker(home + QStringLiteral("/.tree"));
    if (marker.open(QIODevice::WriteOnly))
        marker.write(kTreeVersion);
    std::fprintf(stderr, "generated %d files in %s\n", w.written(), qPrintable(home));
    printPlaces();
    return 0;
}

const tidora::bench::Register make("linux-home", &linuxHomeCommand);

} // namespace
