// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include "platform/Plist.h"

#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

// Installed applications for the applications pane: a Utilities folder, one from the App Store, one
// linked in from elsewhere, two not opened for eight months, the related files of several in the
// Library, and real icons (.icns) for most.
using tidora::test::TestHome;

namespace {

using tidora::test::MiB;
// Read once at start-up, so the ages of all bundles count back from the same moment.
const QDateTime kNow = QDateTime::currentDateTime();

// rel has to end in .app, because bundles cuts the last four characters to get the name.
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
        {"Applications/Utilities/Disk Inspector.app", "com.example.diskinspector", "2.1", 3 * MiB, 40},
        {"Applications/Utilities/Console Plus.app", "com.example.consoleplus", "1.4.2", 2 * MiB, 3},
        {"Applications/Things 3.app", "com.culturedcode.ThingsMac", "3.21", 9 * MiB, 1},
        {"Applications/Figma.app", "com.figma.Desktop", "124.6", 14 * MiB, 2},
        {"Applications/Zoom.app", "us.zoom.xos", "6.3.1", 11 * MiB, 12},
        {"Applications/Transmit 5.app", "com.panic.Transmit", "5.10", 6 * MiB, 25},
        {"Applications/Pixel Paint.app", "com.example.pixelpaint", "4.0", 8 * MiB, 245},
        {"Applications/Trip Planner.app", "com.example.tripplanner", "1.9", 5 * MiB, 250},
        {"Tools/Blender.app", "org.blenderfoundation.blender", "4.2", 12 * MiB, 6},
    };
    for (const Bundle& b : list) {
        const QString rel = QString::fromUtf8(b.rel);
        // Applications/Things 3.app gives Things 3, which is passed to app and also names the
        // executable below.
        const QString name = rel.section(QLatin1Char('/'), -1).chopped(4);
        h.app(rel, QString::fromUtf8(b.id), name, QString::fromUtf8(b.version), b.bytes);
        const QDateTime used = kNow.addDays(-b.daysSinceUse);
        // Comes after app, which makes the bundle. The executable gets its last use and a date 30
        // days earlier: for Zoom, used 12 days ago, these are 12 and 42 days back.
        h.setTimes(rel + QStringLiteral("/Contents/MacOS/") + name, used.addDays(-30), used);
    }
    // A receipt at this place inside the bundle is what marks an app as coming from the App Store.
    h.file(QStringLiteral("Applications/Things 3.app/Contents/_MASReceipt/receipt"), 8 << 10);
    // Relative, so the sample home can be moved.
    h.symlink(QStringLiteral("Applications/Blender.app"), QStringLiteral("../Tools/Blender.app"));
}

enum class Glyph { check, camera, pin, palette, truck, rings, disk };

// rel names a bundle already made by bundles; top and bottom are the end colours of the background
// gradient.
struct Icon {
    const char* rel;
    QRgb top;
    QRgb bottom;
    Glyph glyph;
};

// Draws in the coordinates of the 256 by 256 canvas set up by icon, starting with a white fill and
// no outline. A case may leave another pen or brush behind, so anything painted afterwards has to
// set its own.
void drawGlyph(QPainter& p, Glyph glyph)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (glyph) {
    case Glyph::check: {
        // The tick is a stroked line, not a filled shape, hence the wide pen and no brush.
        QPen pen(Qt::white, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(78, 132), QPointF(112, 166), QPointF(180, 92)}));
        break;
    }
    case Glyph::camera:
        p.drawRoundedRect(QRectF(56, 88, 104, 80), 18, 18);
        p.drawPolygon(QPolygonF({QPointF(166, 128), QPointF(202, 98), QPointF(202, 158)}));
        break;
    case Glyph::pin: {
        QPainterPath pin;
        pin.addEllipse(QPointF(128, 106), 46, 46);
        pin.moveTo(92, 130);
        pin.lineTo(128, 200);
        pin.lineTo(164, 130);
        p.drawPath(pin.simplified());
        // The dot repeats the lower gradient colour of Trip Planner, the icon that uses this
        // glyph, and so passes for a hole in the pin. If that colour changes, this one has to
        // follow.
        p.setBrush(QColor(0x2f, 0x9e, 0x6a));
        p.drawEllipse(QPointF(128, 106), 18, 18);
        break;
    }
    case Glyph::palette: {
        p.drawEllipse(QPointF(128, 128), 78, 70);
        const QRgb dots[] = {0xffe5484d, 0xfff5a623, 0xff30a46c, 0xff3e63dd};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(QColor::fromRgb(dots[i]));
            // The dots step 28 to the right and alternate in height: (86, 104), (114, 126), (142,
            // 104), (170, 126).
            p.drawEllipse(QPointF(86 + 28 * i, 104 + (i % 2) * 22), 13, 13);
        }
        break;
    }
    case Glyph::truck:
        p.drawRoundedRect(QRectF(48, 84, 104, 72), 8, 8);
        p.drawRoundedRect(QRectF(156, 108, 52, 48), 8, 8);
        p.drawEllipse(QPointF(88, 172), 16, 16);
        p.drawEllipse(QPointF(176, 172), 16, 16);
        break;
    case Glyph::rings: {
        const QRgb parts[] = {0xfff24e1e, 0xffff7262, 0xffa259ff, 0xff1abcfe, 0xff0acf83};
        // One centre for each colour, so both arrays and the loop limit have to stay at the same
        // count. Neighbours in a row are 40 apart with a radius of 26, so they overlap by 12 and
        // the later one lies on top.
        const QPointF at[] = {{108, 70}, {148, 70}, {108, 128}, {148, 128}, {108, 186}};
        for (int i = 0; i < 5; ++i) {
            p.setBrush(QColor::fromRgb(parts[i]));
            p.drawEllipse(at[i], 26, 26);
        }
        break;
    }
    case Glyph::disk:
        p.drawEllipse(QPointF(128, 128), 80, 80);
        // The same grey as the lower gradient colour of Disk Inspector, so the middle looks cut
        // out. White, grey and white have to be painted in this order, from the largest circle to
        // the smallest.
        p.setBrush(QColor(0x5b, 0x61, 0x6e));
        p.drawEllipse(QPointF(128, 128), 22, 22);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(128, 128), 8, 8);
        break;
    }
}

// A rounded-square icon written as .icns through Qt's image plugin, named in the bundle's Info.plist.
void icon(TestHome& h, const Icon& icon)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area outside the rounded square has to be
    // cleared first.
    image.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the image is written out.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Runs from y 20 to 236, the top and bottom edges of the square drawn below.
        QLinearGradient fill(0, 20, 0, 236);
        fill.setColorAt(0, QColor::fromRgb(icon.top));
        fill.setColorAt(1, QColor::fromRgb(icon.bottom));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(20, 20, 216, 216), 50, 50);
        drawGlyph(p, icon.glyph);
    }
    const QString rel = QString::fromUtf8(icon.rel);
    // The image writer does not create folders, so this one has to exist first.
    h.dir(rel + QStringLiteral("/Contents/Resources"));
    QImageWriter writer(h.path(rel + QStringLiteral("/Contents/Resources/AppIcon.icns")), "icns");
    // Without a working icns plugin the write fails; Info.plist then stays untouched rather than
    // name an icon that was not written.
    if (!writer.write(image))
        return;
    const QString info = rel + QStringLiteral("/Contents/Info.plist");
    // Reads the existing list and adds one key, so the other entries survive. The icon name may
    // leave out .icns.
    if (auto dict = tidora::Plist::readDict(h.path(info))) {
        dict->insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon"));
        h.plist(info, *dict);
    }
}

void icons(TestHome& h)
{
    // Console Plus and Blender are left out and get no drawn icon.
    const Icon list[] = {
        {"Applications/Things 3.app", 0xff4fa3ff, 0xff1f6fe0, Glyph::check},
        {"Applications/Figma.app", 0xff3a3a3c, 0xff1c1c1e, Glyph::rings},
        {"Applications/Zoom.app", 0xff4f8cff, 0xff2d6cdf, Glyph::camera},
        {"Applications/Transmit 5.app", 0xffffb347, 0xfff0801e, Glyph::truck},
        {"Applications/Pixel Paint.app", 0xffb48cff, 0xff7b4fe0, Glyph::palette},
        {"Applications/Trip Planner.app", 0xff5ad19a, 0xff2f9e6a, Glyph::pin},
        {"Applications/Utilities/Disk Inspector.app", 0xff9aa0ab, 0xff5b616e, Glyph::disk},
    };
    for (const Icon& i : list)
        icon(h, i);
}

void appFiles(TestHome& h, std::initializer_list<std::pair<const char*, qint64>> list)
{
    for (const auto& [rel, bytes] : list)
        h.file(QString::fromUtf8(rel), bytes);
}

void related(TestHome& h)
{
    appFiles(h, {{"Library/Caches/com.figma.Desktop/Cache.db", 18 * MiB},
                 {"Library/Application Support/Figma/DesktopProfile/v33/data", 6 * MiB},
                 {"Library/Logs/Figma/main.log", 1 * MiB},
                 {"Library/HTTPStorages/com.figma.Desktop/httpstorages.sqlite", 256 << 10},
                 {"Library/Preferences/com.figma.Desktop.plist", 4 << 10},
                 {"Library/Saved Application State/com.figma.Desktop.savedState/windows.plist", 12 << 10}});
    // The label differs from the bundle id com.figma.Desktop; the first argument is the full path
    // of Figma's executable, which ties the agent to the app.
    h.plist(QStringLiteral("Library/LaunchAgents/com.figma.agent.plist"),
            {{QStringLiteral("Label"), QStringLiteral("com.figma.agent")},
             {QStringLiteral("ProgramArguments"),
              QStringList{h.path(QStringLiteral("Applications/Figma.app/Contents/MacOS/Figma")),
                          QStringLiteral("--agent")}}});
    // Names vary between the bundle id us.zoom.xos and zoom.us, which is neither the id nor the
    // bundle's name, and the ByHost file carries a further part before .plist.
    appFiles(h, {{"Library/Caches/us.zoom.xos/data/cache_1", 7 * MiB},
                 {"Library/Application Support/zoom.us/data/zoomus.enc.db", 3 * MiB},
                 {"Library/Logs/zoom.us/zoom_stdout.log", 2 * MiB},
                 {"Library/Preferences/us.zoom.xos.plist", 4 << 10},
                 {"Library/Preferences/ByHost/us.zoom.xos.6F2A1B0C.plist", 4 << 10}});
    // Two of these hold more than the bundle id: a prefix before it on the group container, and
    // FinderSync after it on the scripts folder.
    appFiles(h, {{"Library/Containers/com.panic.Transmit/Data/Library/Preferences/prefs.plist", 64 << 10},
                 {"Library/Group Containers/7YQMMAZ6XB.com.panic.Transmit/favorites.db", 2 * MiB},
                 {"Library/Application Scripts/com.panic.Transmit.FinderSync/script", 4 << 10}});
    appFiles(h, {{"Library/Caches/com.example.pixelpaint/brushes/cache", 9 * MiB},
                 {"Library/Application Support/Pixel Paint/Brushes/custom.brush", 4 * MiB},
                 {"Library/Preferences/com.example.pixelpaint.plist", 4 << 10},
                 {"Library/Saved Application State/com.example.pixelpaint.savedState/data.data", 64 << 10}});
    appFiles(h, {{"Library/Caches/com.example.tripplanner/maps.db", 6 * MiB},
                 {"Library/Application Support/Trip Planner/trips.sqlite", 1 * MiB},
                 {"Library/WebKit/com.example.tripplanner/WebsiteData/LocalStorage/a", 512 << 10},
                 {"Library/Preferences/com.example.tripplanner.plist", 4 << 10}});
    appFiles(
        h,
        {{"Library/Caches/com.culturedcode.ThingsMac/Cache.db", 2 * MiB},
         {"Library/Group Containers/JLMPQHK86H.com.culturedcode.ThingsMac/Things Database.thingsdatabase/main.sqlite",
          3 * MiB}});
}

} // namespace

static tidora::demo::Register applicationsPart("applications", [](TestHome& h) {
    // Has to come before icons, which adds to the Info.plist inside each listed bundle and leaves
    // it out where none can be read.
    bundles(h);
    icons(h);
    related(h);
});
