// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/DesktopThumbnails.h"
#include "features/screenshots/ShotThumbs.h"

#include "support/TestHome.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// Checks when a screenshot tile may be taken from the desktop's thumbnail cache instead of the
// capture itself. The helpers encode a capture with a blue middle and a plain green cache picture,
// so the colour at the centre of a finished tile tells which of the two was used. The first test
// pins how a path becomes a URI and a URI becomes a cache file name. The second relies on that
// naming to place pictures in a test home, then has the tile made and looks at its centre.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// A capture in three bands, its middle blue.
QByteArray bandedCapture()
{
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Blue covers x from 288 to 1151, so the centre at 720 is far from both edges and scaling
    // cannot mix red into it. The temporary painter ends with this statement, before the image is
    // encoded.
    QPainter(&image).fillRect(288, 0, 864, 900, Qt::blue);
    return pngOf(image);
}

// A picture as a file manager leaves it in the cache: plain green, so a tile shows which was used.
QByteArray cachePicture(QSize size, const QByteArray& uri, const QByteArray& mtime)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // The texts have to be set before saving, as the PNG writer stores them along with the pixels.
    image.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
    image.setText(QStringLiteral("Thumb::MTime"), QString::fromLatin1(mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("a file manager"));
    return pngOf(image);
}

bool middleIsGreen(QRgb c)
{
    return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60;
}

bool middleIsBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

} // namespace

// The cache names a file by the MD5 of its URI, escaped the way GLib escapes it.
TEST(DesktopThumbnails, FilesAreKnownByTheirEscapedUri)
{
    // Non-ASCII names are escaped byte by byte from their UTF-8 form, so 스 becomes %EC%8A%A4. The
    // last case shows that a doubled slash and a "." step are dropped first.
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"/home/ann/Pictures/Screenshot from 2024-05-01 10-00-00.png",
         "file:///home/ann/Pictures/Screenshot%20from%202024-05-01%2010-00-00.png"},
        {"/home/ann/스크린샷.png", "file:///home/ann/%EC%8A%A4%ED%81%AC%EB%A6%B0%EC%83%B7.png"},
        {"/home/ann/a;b#c?d%e[f]g\"h<i>j^k`l{m|n}o\\p.png",
         "file:///home/ann/a%3Bb%23c%3Fd%25e%5Bf%5Dg%22h%3Ci%3Ej%5Ek%60l%7Bm%7Cn%7Do%5Cp.png"},
        {"/home/ann/kept!$&'()*+,-.:=@_~.png", "file:///home/ann/kept!$&'()*+,-.:=@_~.png"},
        {"/home/ann//Pictures/./x.png", "file:///home/ann/Pictures/x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopThumbnails::uriOf(QString::fromUtf8(c.path)), QByteArray(c.uri)) << c.path;
    // A hash written out in full, because the next test uses fileNameOf itself to place its
    // pictures and would not notice a wrong name.
    EXPECT_EQ(DesktopThumbnails::fileNameOf("file:///home/jens/photos/me.png"),
              QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

// A tile comes from the desktop's picture only when that picture is valid for the file as it is now
// and covers the tile; any other finds the capture decoded as before.
TEST(DesktopThumbnails, OnlyAValidLargeEnoughPictureStandsInForTheCapture)
{
    test::TestHome home;
    const QString cache = DesktopThumbnails::cacheFolder();
    // The pictures below are written to this folder by a literal path; were the lookup elsewhere,
    // the cases expecting the capture would pass without testing anything.
    ASSERT_EQ(cache, home.path(QStringLiteral(".cache/thumbnails")));
    const QByteArray shot = bandedCapture();
    // At a ratio of 2 the tile is 336 × 208, which 512 × 320 covers and 256 × 160 does not; at 1
    // it is 168 × 104, and the smaller picture is enough.
    const QSize xLarge(512, 320), large(256, 160);
    struct Picture {
        const char* folder;
        QSize size;
        enum { valid, staleTime, otherUri, damaged } kind;
    };
    // The strip of 160 × 1024 is tall enough for 208 rows but narrower than 336, so height alone
    // must not qualify a picture.
    const struct {
        const char* name;
        QList<Picture> pictures;
        qreal ratio;
        bool fromCache;
    } cases[] = {
        {"valid", {{"x-large", xLarge, Picture::valid}}, 2, true},
        {"valid, the smaller size at a ratio of 1", {{"large", large, Picture::valid}}, 1, true},
        {"stale modification time", {{"x-large", xLarge, Picture::staleTime}}, 2, false},
        {"made for another file", {{"x-large", xLarge, Picture::otherUri}}, 2, false},
        {"too small for the tile", {{"large", large, Picture::valid}}, 2, false},
        {"a strip too narrow for it", {{"xx-large", QSize(160, 1024), Picture::valid}}, 2, false},
        {"damaged", {{"x-large", xLarge, Picture::damaged}}, 2, false},
        {"stale, a larger one valid",
         {{"x-large", xLarge, Picture::staleTime}, {"xx-large", QSize(1024, 640), Picture::valid}},
         2,
         true},
        {"none", {}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is part of the path, giving each case its own URI and cache entry, so
        // pictures from earlier cases are not found by later ones.
        const QString path =
            home.file(QStringLiteral("Pictures/Screenshots/Screenshot %1.png").arg(QLatin1String(c.name)), shot);
        const QByteArray uri = DesktopThumbnails::uriOf(path);
        const qint64 modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
        for (const Picture& p : c.pictures) {
            const QByteArray mtime = QByteArray::number(p.kind == Picture::staleTime ? modified - 60 : modified);
            // Only the URI stored inside the picture differs; the file is still saved under the
            // capture's own cache name, so it is found and has to be turned down by its text.
            const QByteArray madeFor =
                p.kind == Picture::otherUri ? DesktopThumbnails::uriOf(path + QStringLiteral(".old")) : uri;
            QByteArray bytes = cachePicture(p.size, madeFor, mtime);
            if (p.kind == Picture::damaged)
                bytes = bytes.left(bytes.size() / 2);
            home.file(QStringLiteral(".cache/thumbnails/%1/").arg(QLatin1String(p.folder)) +
                          DesktopThumbnails::fileNameOf(uri),
                      bytes);
        }
        const QImage tile = ShotThumbs::make(path, c.ratio);
        // A null image would have no pixel to read, so a wrong size ends the test here.
        ASSERT_EQ(tile.size(), QSize(int(168 * c.ratio), int(104 * c.ratio)));
        const QRgb middle = tile.pixel(tile.width() / 2, tile.height() / 2);
        EXPECT_TRUE(c.fromCache ? middleIsGreen(middle) : middleIsBlue(middle))
            << qRed(middle) << "," << qGreen(middle) << "," << qBlue(middle);
    }
}
