// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/SizedFiles.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <sys/xattr.h>

// An English Linux desktop's own folders for the software-centre pictures, without the Mac's: the
// user folders as xdg-user-dirs names them, caches in ~/.cache (browsers, thumbnails, tools) and of a
// Flatpak, the Downloads folder with Linux installers and an extracted archive, GNOME's Screenshots
// folder, and large videos. Built with `--only linux-apps,linux-desktop`.
using tidora::test::TestHome;

namespace {

using tidora::test::MB;
using tidora::test::MiB;
// Taken once per run, so the ages in downloads() and screenshots() count back from the same
// instant. It is defined above the registration at the end, so it is initialised first.
const QDateTime kDesktopNow = QDateTime::currentDateTime();

// Makes a file of the wanted size through allocatedFile(), which takes the full path, while
// h.file() takes the one relative to the home. If that returns false, a 64 KiB file (64 << 10
// bytes) takes its place, so the path still exists but shows a much smaller size.
void sized(TestHome& h, const QString& rel, qint64 bytes)
{
    if (!tidora::test::allocatedFile(h.path(rel), bytes))
        h.file(rel, 64 << 10);
}

void userFolders(TestHome& h)
{
    h.userDirs({{QStringLiteral("DESKTOP"), QStringLiteral("Desktop")},
                {QStringLiteral("DOCUMENTS"), QStringLiteral("Documents")},
                {QStringLiteral("DOWNLOAD"), QStringLiteral("Downloads")},
                {QStringLiteral("MUSIC"), QStringLiteral("Music")},
                {QStringLiteral("PICTURES"), QStringLiteral("Pictures")},
                {QStringLiteral("VIDEOS"), QStringLiteral("Videos")}});
}

void caches(TestHome& h)
{
    sized(h, QStringLiteral(".cache/mozilla/firefox/x2k9.default-release/cache2/entries/0A1B"), 48 * MiB);
    sized(h, QStringLiteral(".cache/chromium/Default/Cache/Cache_Data/data_1"), 36 * MiB);
    sized(h, QStringLiteral(".cache/thumbnails/large/0f3a.png"), 22 * MiB);
    sized(h, QStringLiteral(".cache/pip/http-v2/a/b/c.body"), 64 * MiB);
    sized(h, QStringLiteral(".cache/go-build/3f/3f1e-d"), 120 * MiB);
    sized(h, QStringLiteral(".cache/yarn/v6/npm-react-18.3.1.tgz"), 18 * MiB);
    sized(h, QStringLiteral(".cache/fontconfig/CACHEDIR.TAG"), 2 * MiB);
    sized(h, QStringLiteral(".var/app/org.gimp.GIMP/cache/gimp/2.10/thumbs.db"), 26 * MiB);
    sized(h, QStringLiteral(".npm/_cacache/content-v2/sha512/ab/cd"), 40 * MiB);
}

void downloads(TestHome& h)
{
    const struct {
        const char* name;
        qint64 bytes;
        int daysOld;
    } files[] = {
        {"code_1.96.2-1734607745_amd64.deb", 98 * MB, 20},
        {"Obsidian-1.7.7.AppImage", 118 * MB, 12},
        {"zoom_x86_64.rpm", 61 * MB, 40},
        {"photos-2024.tar.gz", 52 * MB, 30},
        {"tax-return-2023.pdf", 3 * MB, 400},
        {"conference-talk.mp4", 210 * MB, 300},
    };
    // For each entry the file comes first, then its origin attribute, then its times. The times go
    // last because writing the contents would set the modification time back to now.
    for (const auto& f : files) {
        const QString rel = QStringLiteral("Downloads/") + QString::fromUtf8(f.name);
        sized(h, rel, f.bytes);
        // The address is stored by its byte length, without a terminating null. The result of
        // setxattr is ignored, so on a file system that refuses user attributes the download
        // simply has no origin.
        const QByteArray url = "https://example.com/download/" + QByteArray(f.name);
        ::setxattr(QFile::encodeName(h.path(rel)).constData(), "user.xdg.origin.url", url.constData(),
                   size_t(url.size()), 0);
        const QDateTime when = kDesktopNow.addDays(-f.daysOld);
        h.setTimes(rel, when, when);
    }
    // The archive's folder beside it: already extracted.
    sized(h, QStringLiteral("Downloads/photos-2024/beach.jpg"), 30 * MB);
    // Together with the 30 MB picture this makes 52 MB, the size given to photos-2024.tar.gz.
    sized(h, QStringLiteral("Downloads/photos-2024/hills.jpg"), 22 * MB);
}

void screenshots(TestHome& h)
{
    const QColor tints[] = {QColor(70, 130, 220), QColor(230, 120, 60), QColor(90, 180, 120), QColor(160, 90, 200)};
    // The bound has to match the number of tints, since i indexes that array.
    for (int i = 0; i < 4; ++i) {
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(tints[i].lighter(150));
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&image);
            p.fillRect(QRect(0, 0, 640, 36), tints[i]);
            p.fillRect(QRect(40, 80, 560, 260), Qt::white);
        }
        // Gives 1, 4, 7 and 10 days ago for i from 0 to 3. The same moment goes into the file name
        // and the file's times, so the two agree.
        const QDateTime when = kDesktopNow.addDays(-3 * i - 1);
        const QString rel = QStringLiteral("Pictures/Screenshots/Screenshot From %1.png")
                                .arg(when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
        // QImage::save does not create missing folders.
        h.dir(QStringLiteral("Pictures/Screenshots"));
        image.save(h.path(rel));
        h.setTimes(rel, when, when);
    }
}

void largeFiles(TestHome& h)
{
    sized(h, QStringLiteral("Videos/holiday-2024.mkv"), 420 * MB);
    sized(h, QStringLiteral("Documents/ubuntu-24.04-desktop-amd64.iso"), 310 * MB);
}

} // namespace

// Registered during static initialisation; the lambda captures nothing and works only on the home
// it is handed.
static tidora::demo::Register linuxDesktopPart("linux-desktop", [](TestHome& h) {
    userFolders(h);
    caches(h);
    downloads(h);
    screenshots(h);
    largeFiles(h);
});
