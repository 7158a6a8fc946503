#include "features/screenshots/ShotThumbs.h"

#include "support/SizedFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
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

    EXPECT_EQ(ShotThumbs::fill(QImage(), QSize(168, 104)), QImage()) << "nothing to fill with comes back as it is";
}

TEST(ShotThumbs, UnusableFilesGiveNoPicture)
{
    test::TestHome home;
    const QByteArray png = encoded(bands(1440, 900), "png");
    const QByteArray jpg = encoded(bands(1440, 900), "jpg");
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"Screenshot empty.png", {}},
        {"Screenshot truncated.png", png.left(png.size() / 3)},
        {"Screenshot header only.png", png.left(40)},
        {"Screenshot garbage.jpg", QByteArray(5000, 'x')},
        {"Screenshot truncated.jpg", jpg.left(jpg.size() / 2)},
        {"Screenshot really a png.heic", png}, // no HEIF reader: never tried
        {"Screen Recording broken.mov", QByteArray(5000, 'x')},
    };
    for (const auto& c : cases) {
        const QString path = home.file(QStringLiteral("Desktop/") + QString::fromUtf8(c.name), c.content);
        EXPECT_TRUE(ShotThumbs::make(path, 1).isNull()) << c.name;
    }
    const QString huge = home.path(QStringLiteral("Desktop/Screenshot huge.png"));
    ASSERT_TRUE(test::sparseFile(huge, ShotThumbs::kMaxBytes + 1));
    EXPECT_TRUE(ShotThumbs::make(huge, 1).isNull()) << "larger than any screenshot";
    EXPECT_TRUE(ShotThumbs::make(home.dir(QStringLiteral("Desktop/Screenshot folder.png")), 1).isNull());
    EXPECT_TRUE(ShotThumbs::make(home.path(QStringLiteral("Desktop/missing.png")), 1).isNull());
}

TEST(ShotThumbs, RecordingsGiveAFrame)
{
    const QImage frame =
        ShotThumbs::make(QStringLiteral(TIDORA_SOURCE_DIR "/tests/demo/media/screen-recording.mov"), 2);
#if __has_include(<libffmpegthumbnailer/videothumbnailerc.h>)
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(336, 208));
#else
    EXPECT_TRUE(frame.isNull());
#endif
}
