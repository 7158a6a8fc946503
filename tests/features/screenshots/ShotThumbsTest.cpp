// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotThumbs.h"

#include "support/SizedFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

// A screen-sized picture in three bands, so a crop shows which part was kept.
QImage bands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 5, height, Qt::red);
    p.fillRect(width / 5, 0, width * 3 / 5, height, Qt::blue);
    p.fillRect(width * 4 / 5, 0, width - width * 4 / 5, height, Qt::green);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

} // namespace

// Wide pictures keep their middle; the tile is exactly the tile size at the screen's pixel ratio.
TEST(ShotThumbs, ScaledAtDecodeAndCroppedToFill)
{
    test::TestHome home;
    const QImage wide = bands(2880, 1000);
    for (const char* format : {"png", "jpg"}) {
        const QString path =
            home.file(QStringLiteral("Desktop/Screenshot.") + QLatin1String(format), encoded(wide, format));
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(format) + " at " + std::to_string(ratio));
            const QImage tile = ShotThumbs::make(path, ratio);
            ASSERT_FALSE(tile.isNull());
            EXPECT_EQ(tile.size(), QSize(int(168 * ratio), int(104 * ratio)));
            EXPECT_EQ(tile.devicePixelRatio(), ratio);
            for (const QPoint corner : {QPoint(0, 0), QPoint(tile.width() - 1, tile.height() - 1)})
                EXPECT_TRUE(isBlue(tile.pixel(corner))) << "only the middle band is kept";
        }
    }
    // A picture smaller than the tile is enlarged to cover it.
    const QString tiny = home.file(QStringLiteral("Desktop/tiny.png"), encoded(bands(40, 40), "png"));
    EXPECT_EQ(ShotThumbs::make(tiny, 1).size(), QSize(168, 104));

    // So is a strip, though no picture could be as long as its covering size.
    for (const char* format : {"png", "jpg"})
        for (const QSize strip : {QSize(1, 20000), QSize(20000, 1)}) {
            SCOPED_TRACE(std::string(format) + " strip " + std::to_string(strip.width()));
            const QString path =
                home.file(QStringLiteral("Desktop/strip %1.").arg(strip.width()) + QLatin1String(format),
                          encoded(bands(strip.width(), strip.height()), format));
            EXPECT_EQ(ShotThumbs::make(path, 1).size(), QSize(168, 104));
        }

    EXPECT_EQ(ShotThumbs::fill(QImage(), QSize(168, 104)), QImage()) << "nothing to fill with comes back as it is";
}

// What cannot be a tile picture gets none (the file icon takes its place); a JPEG that ends early or
// lacks its end marker shows what it holds, as Qt and libjpeg show it.
TEST(ShotThumbs, UnusableFilesGiveNoPictureAndCutJpegsTheirRows)
{
    test::TestHome home;
    const QByteArray png = encoded(bands(1440, 900), "png");
    const QByteArray jpg = encoded(bands(1440, 900), "jpg");
    const struct {
        const char* name;
        QByteArray content;
        bool picture;
    } cases[] = {
        {"Screenshot cut in half.jpg", jpg.left(jpg.size() / 2), true},
        {"Screenshot no end marker.jpg", jpg.chopped(2), true},
        {"Screenshot empty.png", {}, false},
        {"Screenshot truncated.png", png.left(png.size() / 3), false},
        {"Screenshot header only.png", png.left(40), false},
        {"Screenshot garbage.jpg", QByteArray(5000, 'x'), false},
        {"Screenshot really a png.heic", png, false}, // no HEIF reader: never tried
        {"Screen Recording broken.mov", QByteArray(5000, 'x'), false},
    };
    for (const auto& c : cases) {
        const QString path = home.file(QStringLiteral("Desktop/") + QString::fromUtf8(c.name), c.content);
        const QImage tile = ShotThumbs::make(path, 1);
        EXPECT_EQ(!tile.isNull(), c.picture) << c.name;
        if (c.picture) {
            EXPECT_EQ(tile.size(), QSize(168, 104)) << c.name;
            EXPECT_TRUE(isBlue(tile.pixel(84, 10))) << c.name << ": the top rows are there";
        }
    }
    const QString huge = home.path(QStringLiteral("Desktop/Screenshot huge.png"));
    ASSERT_TRUE(test::sparseFile(huge, ShotThumbs::kMaxBytes + 1));
    EXPECT_TRUE(ShotThumbs::make(huge, 1).isNull()) << "larger than any screenshot";
    EXPECT_TRUE(ShotThumbs::make(home.dir(QStringLiteral("Desktop/Screenshot folder.png")), 1).isNull());
    EXPECT_TRUE(ShotThumbs::make(home.path(QStringLiteral("Desktop/missing.png")), 1).isNull());
}

// Damage anywhere in a capture, of either kind, and every input the fuzzers start from: a tile or
// none, never a crash or a tile of another size.
TEST(ShotThumbs, DamagedCapturesGiveATileOrNone)
{
    test::TestHome home;
    QImage picture = bands(640, 400);
    {
        QPainter p(&picture);
        p.setPen(QPen(Qt::white, 3));
        for (int x = 0; x < 640; x += 9)
            p.drawLine(x, 0, 640 - x, 400); // detail, so the compressed data is long
    }
    QList<QPair<QString, QByteArray>> inputs;
    for (const char* format : {"png", "jpg"}) {
        const QByteArray good = encoded(picture, format);
        const QString stem = QStringLiteral("Desktop/Screenshot %1 ").arg(QLatin1String(format));
        const QString ext = QLatin1Char('.') + QLatin1String(format);
        for (const int cut : {8, 30, 100, 600, int(good.size() / 3), int(good.size()) - 12, int(good.size()) - 1})
            inputs.append({stem + QStringLiteral("cut at %1").arg(cut) + ext, good.left(cut)});
        for (int at = 10; at < good.size(); at += int(good.size() / 23)) {
            QByteArray flipped = good;
            flipped[at] = char(flipped[at] ^ 0x5a);
            inputs.append({stem + QStringLiteral("flipped at %1").arg(at) + ext, flipped});
            QByteArray zeroed = good;
            zeroed.replace(at, std::min<qsizetype>(64, good.size() - at), QByteArray(64, '\0'));
            inputs.append({stem + QStringLiteral("zeroed at %1").arg(at) + ext, zeroed.left(good.size())});
        }
    }
    for (const char* seeds : {"jpeg", "png"}) {
        const QDir dir(QStringLiteral(TIDORA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(seeds));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            inputs.append({QStringLiteral("Desktop/Screenshot seed ") + name, f.readAll()});
        }
    }
    int pictures = 0;
    for (const auto& [name, bytes] : inputs) {
        const QImage tile = ShotThumbs::make(home.file(name, bytes), 2);
        EXPECT_TRUE(tile.isNull() || tile.size() == QSize(336, 208)) << name.toStdString();
        pictures += tile.isNull() ? 0 : 1;
    }
    EXPECT_GT(pictures, 0) << "damage past the header leaves a picture";
}
