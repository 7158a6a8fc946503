// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include "support/LinuxFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

// Linux applications beside the bundles: two AppImages (one not opened for eight months), a Flatpak
// of the user's installation with its ~/.var/app data and one of the system's, a snap, a package of
// the system (with the package database's answer for the dpkg-query stand-in), GNOME Shell's usage
// file; and what removed ones left: a removed Flatpak's ~/.var/app folder and a launcher whose
// AppImage is gone. The system's side lives in .system (run-demo points the system root there).
using tidora::test::TestHome;
namespace fx = tidora::test::LinuxFixtures;
using tidora::test::KiB;
using tidora::test::MiB;

namespace {

const QDateTime kBuiltAt = QDateTime::currentDateTime();

void icon(TestHome& h, const QString& rel, QRgb top, QRgb bottom)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 8, 0, 120);
        fill.setColorAt(0, QColor::fromRgb(top));
        fill.setColorAt(1, QColor::fromRgb(bottom));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(64, 64), 26, 26);
    }
    h.dir(QFileInfo(rel).path());
    image.save(h.path(rel));
}

void appImages(TestHome& h)
{
    // Integrated: its desktop entry names it and its version.
    const QString obsidian = fx::appImage(h, QStringLiteral("Applications/Obsidian-1.5.3.AppImage"), 9 * MiB);
    icon(h, QStringLiteral(".local/share/icons/hicolor/128x128/apps/appimagekit_obsidian.png"), 0xff9b6bff, 0xff5b2fd0);
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/appimagekit_4f1c-Obsidian.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("Obsidian")},
                      {QStringLiteral("Exec"), QLatin1Char('"') + obsidian + QStringLiteral("\" %U")},
                      {QStringLiteral("TryExec"), obsidian},
                      {QStringLiteral("Icon"), QStringLiteral("appimagekit_obsidian")},
                      {QStringLiteral("X-AppImage-Version"), QStringLiteral("1.5.3")}});
    h.file(QStringLiteral(".config/obsidian/obsidian.json"), 4 * KiB);
    h.file(QStringLiteral(".config/obsidian/IndexedDB/app_obsidian.md.indexeddb.leveldb/000003.log"), 3 * MiB);
    h.file(QStringLiteral(".cache/obsidian/Cache/data_1"), 12 * MiB);
    h.setTimes(QStringLiteral("Applications/Obsidian-1.5.3.AppImage"), kBuiltAt.addDays(-60), kBuiltAt.addDays(-1));

    // Only its file name says what it is; not opened for eight months.
    fx::appImage(h, QStringLiteral("Applications/Inkscape-1.3.2-x86_64.AppImage"), 14 * MiB);
    h.file(QStringLiteral(".config/inkscape/preferences.xml"), 24 * KiB);
    h.setTimes(QStringLiteral("Applications/Inkscape-1.3.2-x86_64.AppImage"), kBuiltAt.addDays(-300), kBuiltAt.addDays(-240));
}

void flatpaks(TestHome& h)
{
    fx::flatpak(h, QStringLiteral(".local/share/flatpak"), QStringLiteral("org.gnome.Podcasts"),
                QStringLiteral("Podcasts"), QStringLiteral("0.7.1"), 6 * MiB, QStringLiteral("gnome-podcasts"));
    icon(h, QStringLiteral(".local/share/flatpak/exports/share/icons/hicolor/128x128/apps/org.gnome.Podcasts.png"),
         0xffb58aff, 0xff8445d9);
    h.file(QStringLiteral(".var/app/org.gnome.Podcasts/data/gnome-podcasts/podcasts.db"), 2 * MiB);
    h.file(QStringLiteral(".var/app/org.gnome.Podcasts/cache/gnome-podcasts/episodes/ep1.mp3"), 18 * MiB);
    h.file(QStringLiteral(".var/app/org.gnome.Podcasts/config/glib-2.0/settings/keyfile"), 4 * KiB);

    fx::flatpak(h, QStringLiteral(".system/var/lib/flatpak"), QStringLiteral("org.videolan.VLC"), QStringLiteral("VLC"),
                QStringLiteral("3.0.20"), 9 * MiB, QStringLiteral("vlc"));
    icon(h, QStringLiteral(".system/var/lib/flatpak/exports/share/icons/hicolor/128x128/apps/org.videolan.VLC.png"),
         0xffffa64d, 0xfff07010);
    h.file(QStringLiteral(".var/app/org.videolan.VLC/config/vlc/vlcrc"), 64 * KiB);

    // Removed: its data stayed.
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/data/kdenlive/proxy/clip-0001.mkv"), 20 * MiB);
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/config/kdenliverc"), 12 * KiB);
    h.file(QStringLiteral(".var/app/org.kde.kdenlive/cache/kdenlive/thumbs.db"), 4 * MiB);
}

void systemApps(TestHome& h)
{
    fx::snap(h, QStringLiteral("spotify"), QStringLiteral("Spotify"), QStringLiteral("1.2.31.1205"),
             QStringLiteral("77"), 12 * MiB);
    h.file(QStringLiteral("snap/spotify/77/.config/spotify/prefs"), 8 * KiB);

    fx::program(h, QStringLiteral(".system/usr/bin/gnome-text-editor"), 256 * KiB);
    const QString editor =
        fx::desktopEntry(h, QStringLiteral(".system/usr/share/applications/org.gnome.TextEditor.desktop"),
                         {{QStringLiteral("Name"), QStringLiteral("Text Editor")},
                          {QStringLiteral("Name[ko]"), QStringLiteral("텍스트 편집기")},
                          {QStringLiteral("Exec"), QStringLiteral("gnome-text-editor %U")},
                          {QStringLiteral("Icon"), QStringLiteral("org.gnome.TextEditor")}});
    h.file(QStringLiteral(".local/share/org.gnome.TextEditor/session.gvariant"), 4 * KiB);
    h.file(QStringLiteral(".demo-tools/dpkg-query.txt"),
           fx::package(QStringLiteral("gnome-text-editor"), QStringLiteral("43.2-1"), 2856,
                       {QStringLiteral("/usr/bin/gnome-text-editor"), editor}));
}

void usage(TestHome& h)
{
    fx::gnomeUsage(h, {{QStringLiteral("org.gnome.Podcasts.desktop"), kBuiltAt.addDays(-3)},
                       {QStringLiteral("appimagekit_4f1c-Obsidian.desktop"), kBuiltAt.addSecs(-5 * 3600)},
                       {QStringLiteral("org.gnome.TextEditor.desktop"), kBuiltAt.addDays(-215)},
                       {QStringLiteral("spotify_spotify.desktop"), kBuiltAt.addDays(-9)}});
}

void leftovers(TestHome& h)
{
    // A launcher of an AppImage that was deleted by hand.
    fx::desktopEntry(h, QStringLiteral(".local/share/applications/bluetail-notes.desktop"),
                     {{QStringLiteral("Name"), QStringLiteral("BlueTail Notes")},
                      {QStringLiteral("Exec"), h.path(QStringLiteral("Applications/BlueTail-Notes-2.0.AppImage"))}});
    // A plain-named folder is never taken for a removed application's.
    h.file(QStringLiteral(".config/scratchpad/notes.txt"), 8 * KiB);
}

} // namespace

static tidora::demo::Register part("linux-apps", [](TestHome& h) {
    appImages(h);
    flatpaks(h);
    systemApps(h);
    usage(h);
    leftovers(h);
});
