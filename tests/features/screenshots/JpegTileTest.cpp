// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/JpegTile.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kJpegRoom = 64LL * 1024 * 1024;

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 95);
    return bytes;
}

// Red above, blue below: where the red half lands shows how the picture was turned.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width, height / 2, Qt::red);
    p.fillRect(0, height / 2, width, height - height / 2, Qt::blue);
    return image;
}

// The same file with an Exif block holding `orientation`, right after the start marker.
QByteArray withOrientation(const QByteArray& file, quint16 orientation, bool littleEndian)
{
    QByteArray tiff(8 + 2 + 12 + 4, '\0');
    auto* t = reinterpret_cast<uchar*>(tiff.data());
    const auto put16 = [&](int at, quint16 v) { littleEndian ? qToLittleEndian(v, t + at) : qToBigEndian(v, t + at); };
    const auto put32 = [&](int at, quint32 v) { littleEndian ? qToLittleEndian(v, t + at) : qToBigEndian(v, t + at); };
    tiff[0] = tiff[1] = littleEndian ? 'I' : 'M';
    put16(2, 42);
    put32(4, 8);
    put16(8, 1);       // one entry
    put16(10, 0x0112); // orientation
    put16(12, 3);      // SHORT
    put32(14, 1);
    put16(18, orientation);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xff)).append(body);
    return file.left(2) + segment + file.mid(2);
}

// The file with the frame header claiming another size.
QByteArray claiming(QByteArray file, quint16 width, quint16 height)
{
    const qsizetype sof = file.indexOf("\xff\xc0");
    if (sof < 0)
        return {};
    qToBigEndian(height, file.data() + sof + 5);
    qToBigEndian(width, file.data() + sof + 7);
    return file;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

// The decoder's scaling gives the smallest eighth of the picture that still covers the wanted size.
TEST(JpegTile, DecodesAtTheSmallestCoveringScale)
{
    const struct {
        QSize source, atLeast, expected;
    } cases[] = {
        {{2880, 1800}, {336, 208}, {360, 225}}, // an eighth
        {{1440, 900}, {336, 208}, {360, 225}},  // a quarter
        {{1920, 1080}, {336, 208}, {480, 270}}, // an eighth is too narrow, two eighths cover
        {{200, 100}, {336, 208}, {200, 100}},   // smaller than wanted: whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.width());
        const QImage image = JpegTile::decode(jpeg(halves(c.source.width(), c.source.height())), c.atLeast, kJpegRoom);
        EXPECT_EQ(image.size(), c.expected);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(isRed(image.pixel(image.width() / 2, image.height() / 4)));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    }
}

// The Exif orientation turns the picture upright, in either byte order.
TEST(JpegTile, TurnedUprightByItsOrientation)
{
    const QByteArray plain = jpeg(halves(320, 160));
    const struct {
        quint16 orientation;
        QSize size;
        QPoint red;
    } cases[] = {
        {1, {320, 160}, {160, 20}},  // as stored
        {3, {320, 160}, {160, 140}}, // half a turn: red below
        {4, {320, 160}, {160, 140}}, // flipped: red below
        {6, {160, 320}, {140, 160}}, // a quarter turn clockwise: red on the right
        {8, {160, 320}, {20, 160}},  // anticlockwise: red on the left
        {9, {320, 160}, {160, 20}},  // no such orientation: as stored
    };
    for (const bool little : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.orientation);
            const QImage image =
                JpegTile::decode(withOrientation(plain, c.orientation, little), QSize(10, 10), kJpegRoom);
            ASSERT_EQ(image.size(), c.size / 8); // an eighth covers the wanted size
            EXPECT_TRUE(isRed(image.pixel(c.red / 8))) << little;
        }
}

// A file that ends early, or only lacks its end marker, still shows what it holds, the way Qt and
// libjpeg show it; what cannot be read at all, or would be outsized, gives nothing.
TEST(JpegTile, DamagedFilesShowWhatTheyHoldAndOutsizedOnesNothing)
{
    const QByteArray good = jpeg(halves(640, 400));
    ASSERT_FALSE(JpegTile::decode(good, QSize(80, 50), kJpegRoom).isNull());
    enum Expect { Picture, Nothing };
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 room;
        Expect expect;
    } cases[] = {
        {"no end marker", good.chopped(2), kJpegRoom, Picture},
        {"cut in the middle", good.left(good.size() / 2), kJpegRoom, Picture},
        {"cut after the first rows", good.left(good.indexOf("\xff\xda") + 1500), kJpegRoom, Picture},
        {"header only", good.left(good.indexOf("\xff\xda")), kJpegRoom, Nothing},
        {"claims 65000 × 65000", claiming(good, 65000, 65000), 256LL * 1024 * 1024, Nothing},
        {"more than the room", good, 80 * 50 * 4 - 1, Nothing},
        {"garbage after the start", QByteArray("\xff\xd8\xff") + QByteArray(4000, 'x'), kJpegRoom, Nothing},
        {"not a jpeg", good.mid(1), kJpegRoom, Nothing},
        {"empty", QByteArray(), kJpegRoom, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = JpegTile::decode(c.bytes, QSize(80, 50), c.room);
        if (c.expect == Nothing) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_EQ(image.size(), QSize(80, 50));
        EXPECT_TRUE(isRed(image.pixel(40, 5))) << "the rows the file holds are there";
    }
}
