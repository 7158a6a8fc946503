#include "DemoParts.h"

#include <QDateTime>

// Installed applications for the applications pane: a Utilities folder, one from the App Store, one
// linked in from elsewhere, two not opened for eight months, and the related files of several in the
// Library.
using tidora::test::TestHome;

namespace {

constexpr qint64 MB = 1 << 20;
const QDateTime kNow = QDateTime::currentDateTime();

struct Bundle {
    const char* rel;
    const char* id;
    const char* version;
    qint64 bytes;
    int daysSinceUse;
};

void bundles(TestHome& h)
{
    const Bundle list[] = {
        {"Applications/Utilities/Disk Inspector.app", "com.example.diskinspector", "2.1", 3 * MB, 40},
        {"Applications/Utilities/Console Plus.app", "com.example.consoleplus", "1.4.2", 2 * MB, 3},
        {"Applications/Things 3.app", "com.culturedcode.ThingsMac", "3.21", 9 * MB, 1},
        {"Applications/Figma.app", "com.figma.Desktop", "124.6", 14 * MB, 2},
        {"Applications/Zoom.app", "us.zoom.xos", "6.3.1", 11 * MB, 12},
        {"Applications/Transmit 5.app", "com.panic.Transmit", "5.10", 6 * MB, 25},
        {"Applications/Pixel Paint.app", "com.example.pixelpaint", "4.0", 8 * MB, 245},
        {"Applications/Trip Planner.app", "com.example.tripplanner", "1.9", 5 * MB, 250},
        {"Tools/Blender.app", "org.blenderfoundation.blender", "4.2", 12 * MB, 6},
    };
    for (const Bundle& b : list) {
        const QString rel = QString::fromUtf8(b.rel);
        const QString name = rel.section(QLatin1Char('/'), -1).chopped(4);
        h.app(rel, QString::fromUtf8(b.id), name, QString::fromUtf8(b.version), b.bytes);
        const QDateTime used = kNow.addDays(-b.daysSinceUse);
        h.setTimes(rel + QStringLiteral("/Contents/MacOS/") + name, used.addDays(-30), used);
    }
    h.file(QStringLiteral("Applications/Things 3.app/Contents/_MASReceipt/receipt"), 8 << 10);
    // Relative, so the sample home can be moved.
    h.symlink(QStringLiteral("Applications/Blender.app"), QStringLiteral("../Tools/Blender.app"));
}

void files(TestHome& h, std::initializer_list<std::pair<const char*, qint64>> list)
{
    for (const auto& [rel, bytes] : list)
        h.file(QString::fromUtf8(rel), bytes);
}

void related(TestHome& h)
{
    files(h, {{"Library/Caches/com.figma.Desktop/Cache.db", 18 * MB},
              {"Library/Application Support/Figma/DesktopProfile/v33/data", 6 * MB},
              {"Library/Logs/Figma/main.log", 1 * MB},
              {"Library/HTTPStorages/com.figma.Desktop/httpstorages.sqlite", 256 << 10},
              {"Library/Preferences/com.figma.Desktop.plist", 4 << 10},
              {"Library/Saved Application State/com.figma.Desktop.savedState/windows.plist", 12 << 10}});
    h.plist(QStringLiteral("Library/LaunchAgents/com.figma.agent.plist"),
            {{QStringLiteral("Label"), QStringLiteral("com.figma.agent")},
             {QStringLiteral("ProgramArguments"),
              QStringList{h.path(QStringLiteral("Applications/Figma.app/Contents/MacOS/Figma")),
                          QStringLiteral("--agent")}}});
    files(h, {{"Library/Caches/us.zoom.xos/data/cache_1", 7 * MB},
              {"Library/Application Support/zoom.us/data/zoomus.enc.db", 3 * MB},
              {"Library/Logs/zoom.us/zoom_stdout.log", 2 * MB},
              {"Library/Preferences/us.zoom.xos.plist", 4 << 10},
              {"Library/Preferences/ByHost/us.zoom.xos.6F2A1B0C.plist", 4 << 10}});
    files(h, {{"Library/Containers/com.panic.Transmit/Data/Library/Preferences/prefs.plist", 64 << 10},
              {"Library/Group Containers/7YQMMAZ6XB.com.panic.Transmit/favorites.db", 2 * MB},
              {"Library/Application Scripts/com.panic.Transmit.FinderSync/script", 4 << 10}});
    files(h, {{"Library/Caches/com.example.pixelpaint/brushes/cache", 9 * MB},
              {"Library/Application Support/Pixel Paint/Brushes/custom.brush", 4 * MB},
              {"Library/Preferences/com.example.pixelpaint.plist", 4 << 10},
              {"Library/Saved Application State/com.example.pixelpaint.savedState/data.data", 64 << 10}});
    files(h, {{"Library/Caches/com.example.tripplanner/maps.db", 6 * MB},
              {"Library/Application Support/Trip Planner/trips.sqlite", 1 * MB},
              {"Library/WebKit/com.example.tripplanner/WebsiteData/LocalStorage/a", 512 << 10},
              {"Library/Preferences/com.example.tripplanner.plist", 4 << 10}});
    files(h,
          {{"Library/Caches/com.culturedcode.ThingsMac/Cache.db", 2 * MB},
           {"Library/Group Containers/JLMPQHK86H.com.culturedcode.ThingsMac/Things Database.thingsdatabase/main.sqlite",
            3 * MB}});
}

} // namespace

static tidora::demo::Register part("applications", [](TestHome& h) {
    bundles(h);
    related(h);
});
