// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include <QFile>
#include <QStringList>

// Leftovers of three removed applications in ~/Library, an application's files on a disk that is
// not connected and a companion agent of an installed application (neither may be listed), and
// the answers of the stand-ins for the macOS tools the leftovers tab asks (`make run` and
// tidora-screens put tests/support/bin on PATH; the stand-ins read .demo-tools/ of the home).
using tidora::test::TestHome;

namespace {

constexpr qint64 KB = 1 << 10;
using tidora::test::MiB;

void leftoverFiles(TestHome& h, std::initializer_list<std::pair<const char*, qint64>> list)
{
    for (const auto& [rel, bytes] : list)
        h.file(QStringLiteral("Library/") + QString::fromUtf8(rel), bytes);
}

void removedApps(TestHome& h)
{
    // A photo editor: caches, window state, logs, its support folder and preferences, and the
    // updater agent whose program went with the application.
    leftoverFiles(h, {{"Caches/com.lumen.photoframe/thumbnails.db", 46 * MiB},
                      {"Caches/com.lumen.photoframe/previews/large.cache", 18 * MiB},
                      {"Saved Application State/com.lumen.photoframe.savedState/windows.plist", 96 * KB},
                      {"Logs/com.lumen.photoframe/editor.log", 2 * MiB},
                      {"Application Support/com.lumen.photoframe/Presets/film.preset", 3 * MiB},
                      {"Preferences/com.lumen.photoframe.plist", 8 * KB}});
    h.plist(QStringLiteral("Library/LaunchAgents/com.lumen.photoframe.plist"),
            {{QStringLiteral("Label"), QStringLiteral("com.lumen.photoframe")},
             {QStringLiteral("ProgramArguments"),
              QStringList{QStringLiteral("~/Applications/Photo Frame.app/Contents/MacOS/Updater"),
                          QStringLiteral("--background")}}});

    // A sandboxed chat application: its container with the container manager's list, a shared
    // group container, web storage and cookies.
    leftoverFiles(h, {{"Containers/net.chatterbox.mac/Data/Library/Application Support/messages.sqlite", 38 * MiB},
                      {"Containers/net.chatterbox.mac/Data/Library/Caches/media/cache.bin", 9 * MiB},
                      {"Group Containers/5UH3KQ8W2P.net.chatterbox.mac/Shared/attachments.db", 12 * MiB},
                      {"HTTPStorages/net.chatterbox.mac/httpstorages.sqlite", 512 * KB},
                      {"HTTPStorages/net.chatterbox.mac.binarycookies", 64 * KB},
                      {"Caches/net.chatterbox.mac/Cache.db", 7 * MiB}});
    h.plist(QStringLiteral("Library/Containers/net.chatterbox.mac/.com.apple.containermanagerd.metadata.plist"),
            {{QStringLiteral("MCMMetadataCreator"), QStringLiteral("net.chatterbox.mac")}});

    // A map viewer built on web technology: web data proves it ran.
    leftoverFiles(h, {{"WebKit/io.mapmaker.viewer/WebsiteData/LocalStorage/tiles.localstorage", 5 * MiB},
                      {"Caches/io.mapmaker.viewer/tiles/z12.pack", 14 * MiB},
                      {"Preferences/io.mapmaker.viewer.plist", 4 * KB}});
}

void notLeftovers(TestHome& h)
{
    // On a disk that is not connected (the LaunchServices answer below knows it).
    leftoverFiles(h, {{"Caches/com.example.oldeditor/cache.db", 6 * MiB},
                      {"Saved Application State/com.example.oldeditor.savedState/windows.plist", 32 * KB}});
    // A helper of the installed Pixel Paint whose program is gone: a companion, never listed.
    h.plist(QStringLiteral("Library/LaunchAgents/com.example.pixelpaint.helper.plist"),
            {{QStringLiteral("Label"), QStringLiteral("com.example.pixelpaint.helper")},
             {QStringLiteral("Program"), QStringLiteral("~/Library/Application Support/Pixel Paint/Helper")}});
}

void toolAnswers(TestHome& h)
{
    h.file(QStringLiteral(".demo-tools/lsregister.txt"),
           QByteArray("path: /Volumes/Archive Disk/Applications/Old Editor.app (0x1f04)\n"
                      "identifier: com.example.oldeditor\n"
                      "path: /Applications/Safari.app (0x1a20)\n"
                      "identifier: com.apple.Safari\n"));
    h.file(QStringLiteral(".demo-tools/pluginkit.txt"),
           QByteArray("+    com.panic.Transmit.FinderSync(5.10)\n"
                      "     com.culturedcode.ThingsMac.ShareExtension(3.21)\n"
                      "!    com.figma.Desktop.QuickLook(124.6)\n"));
    // Spotlight still sees the photo editor, but only in the Trash.
    h.file(
        QStringLiteral(".demo-tools/mdfind.txt"),
        QStringLiteral("com.lumen.photoframe\t%1/.local/share/Trash/files/Photo Frame.app\n").arg(h.root()).toUtf8());
}

} // namespace

static tidora::demo::Register leftoversPart("leftovers", [](TestHome& h) {
    removedApps(h);
    notLeftovers(h);
    toolAnswers(h);
});
