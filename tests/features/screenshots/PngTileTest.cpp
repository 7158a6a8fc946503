// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/PngTile.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tidora;

namespace {

constexpr qint64 kPngRoom = 64LL * 1024 * 1024;

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char* type, const QByteArray& body)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(body.size()), out.data());
    QByteArray typed = QByteArray(type, 4) + body;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    return out + typed + crc;
}

struct Spec {
    int colour; // 0 grey, 2 RGB, 4 grey-alpha, 6 RGBA, 3 palette
    int depth;
    int interlace;
    QByteArray extra; // chunks before the data
};

Spec spec(int colour, int depth = 8, int interlace = 0, const QByteArray& extra = {})
{
    return Spec{colour, depth, interlace, extra};
}

int channels(int colour)
{
    return colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
}

// Row r is stored with filter r % 5, so every filter is undone somewhere in each picture.
QByteArray filtered(const std::vector<std::vector<uchar>>& rows, int bpp)
{
    QByteArray out;
    std::vector<uchar> prior(rows.front().size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<uchar>& row = rows[r];
        const int filter = int(r % 5);
        out.append(char(filter));
        for (size_t i = 0; i < row.size(); ++i) {
            const int a = i >= size_t(bpp) ? row[i - bpp] : 0, b = prior[i], c = i >= size_t(bpp) ? prior[i - bpp] : 0;
            int predicted = 0;
            if (filter == 1)
                predicted = a;
            else if (filter == 2)
                predicted = b;
            else if (filter == 3)
                predicted = (a + b) / 2;
            else if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out.append(char(uchar(row[i] - predicted)));
        }
        prior = row;
    }
    return out;
}

QByteArray zlibOf(const std::vector<std::vector<uchar>>& rows, const Spec& spec, int level = -1)
{
    return qCompress(filtered(rows, channels(spec.colour)), level).mid(4); // past Qt's length prefix
}

// A file around the stream `zlib`, in IDAT chunks: `first` bytes, then `piece` bytes each (halves by default).
QByteArray pngAround(int width, int height, const Spec& spec, const QByteArray& zlib, qsizetype first = -1,
                     qsizetype piece = -1)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = char(spec.depth);
    header[9] = char(spec.colour);
    header[12] = char(spec.interlace);
    if (first < 0)
        first = zlib.size() / 2;
    if (piece <= 0)
        piece = zlib.size();
    QByteArray data = chunk("IDAT", zlib.left(first));
    for (qsizetype at = first; at < zlib.size(); at += piece)
        data += chunk("IDAT", zlib.mid(at, piece));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + spec.extra + data + chunk("IEND", {});
}

QByteArray png(int width, const std::vector<std::vector<uchar>>& rows, const Spec& spec = ::spec(2))
{
    return pngAround(width, int(rows.size()), spec, zlibOf(rows, spec));
}

// The stream's two header bytes set to `cmf` and `flg`, its check bits made right again unless asked not to.
QByteArray withZlibHeader(QByteArray zlib, uchar cmf, uchar flg, bool validCheck = true)
{
    flg &= 0xe0;
    while (validCheck && (cmf * 256 + flg) % 31 != 0)
        ++flg;
    if (!validCheck && (cmf * 256 + flg) % 31 == 0)
        ++flg;
    zlib[0] = char(cmf);
    zlib[1] = char(flg);
    return zlib;
}

// Pixels that differ from their neighbours in every channel.
std::vector<std::vector<uchar>> noise(int width, int height, int ch)
{
    std::vector<std::vector<uchar>> rows(size_t(height), std::vector<uchar>(size_t(width * ch)));
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * ch; ++i)
            rows[size_t(y)][size_t(i)] = uchar((y * 131 + i * 197 + (i * i) % 61) & 0xff);
    return rows;
}

QRgb expected(const uchar* px, int colour)
{
    switch (colour) {
    case 0:
        return qRgb(px[0], px[0], px[0]);
    case 2:
        return qRgb(px[0], px[1], px[2]);
    case 4:
        return qPremultiply(qRgba(px[0], px[0], px[0], px[1]));
    default:
        return qPremultiply(qRgba(px[0], px[1], px[2], px[3]));
    }
}

} // namespace

// Every filter at every pixel size gives back the stored pixels.
TEST(PngTile, EveryFilterAndColourTypeDecodes)
{
    for (const int colour : {0, 2, 4, 6}) {
        SCOPED_TRACE(colour);
        const int ch = channels(colour);
        const auto rows = noise(9, 11, ch);
        const QImage image = PngTile::decode(png(9, rows, spec(colour)), QSize(9, 11), kPngRoom);
        ASSERT_EQ(image.size(), QSize(9, 11));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(image.pixel(x, y), expected(rows[size_t(y)].data() + x * ch, colour)) << x << "," << y;
    }
}

// Boxes of whole pixels are averaged: 2 × 2 here, colours weighed by their opacity.
TEST(PngTile, ShrinksByAveragingBoxes)
{
    std::vector<std::vector<uchar>> rgba(4, std::vector<uchar>(4 * 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Left box: opaque blue over transparent red; right box: one grey pixel in white.
            uchar* px = rgba[size_t(y)].data() + x * 4;
            const bool left = x < 2;
            const bool top = y % 2 == 0;
            const uchar pixel[4] = {uchar(left ? (top ? 255 : 0) : (x == 3 && y == 3 ? 0 : 255)),
                                    uchar(left ? 0 : (x == 3 && y == 3 ? 0 : 255)),
                                    uchar(left ? (top ? 0 : 255) : (x == 3 && y == 3 ? 0 : 255)),
                                    uchar(left ? (top ? 0 : 255) : 255)};
            std::copy(pixel, pixel + 4, px);
        }
    const QImage image = PngTile::decode(png(4, rgba, spec(6)), QSize(2, 2), kPngRoom);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 128, 128)) << "transparent red lends no colour";
    EXPECT_EQ(image.pixel(1, 1), qRgba(191, 191, 191, 255));

    // The size kept covers the tile: 10 × 7 for at least 4 × 3 is a box of 2, the odd column dropped.
    EXPECT_EQ(PngTile::decode(png(10, noise(10, 7, 3)), QSize(4, 3), kPngRoom).size(), QSize(5, 3));
    EXPECT_EQ(PngTile::decode(png(10, noise(10, 7, 3)), QSize(20, 20), kPngRoom).size(), QSize(10, 7))
        << "never enlarged";
}

// libspng turns every colour type and depth into the tile; an interlaced file, and anything cut
// short, outsized or broken beyond decoding, comes back null for the general reader. Checksums are
// not checked: a wrong one costs nothing, and damaged data gives a picture or none, never a crash.
TEST(PngTile, OtherLayoutsDecodeAndDamagedFilesComeBackNull)
{
    const auto rows = noise(8, 8, 3);
    const QByteArray good = png(8, rows);
    ASSERT_FALSE(PngTile::decode(good, QSize(8, 8), kPngRoom).isNull());
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char(i)).append(char(255 - i)).append(char(i / 2));
    QByteArray badFilter = good;
    {
        // A filter byte of 7 in the first row: rebuild the data with it.
        QByteArray raw = filtered(rows, 3);
        raw[0] = 7;
        const QByteArray zlib = qCompress(raw).mid(4);
        badFilter = good.left(33) + chunk("IDAT", zlib) + chunk("IEND", {});
    }
    QByteArray flipped = good;
    flipped[60] = char(flipped[60] ^ 0x55); // inside the compressed data
    const QByteArray zlib = zlibOf(rows, spec(2));
    const auto around = [&](const QByteArray& stream) { return pngAround(8, 8, spec(2), stream); };
    QByteArray wrongAdler = zlib;
    for (qsizetype i = zlib.size() - 4; i < zlib.size(); ++i)
        wrongAdler[i] = char(wrongAdler[i] ^ 0xff);
    QByteArray wrongCrcs = good;
    const int firstData = int(qFromBigEndian<quint32>(good.constData() + 33));
    for (const int at : {29, 33 + 8 + firstData, int(good.size()) - 4}) // IHDR's, the first IDAT's, IEND's
        wrongCrcs[at] = char(wrongCrcs[at] ^ 0xff);
    enum Outcome { picture, none, either };
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 room;
        Outcome outcome;
    } cases[] = {
        {"palette", png(8, noise(8, 8, 1), spec(3, 8, 0, chunk("PLTE", palette))), kPngRoom, picture},
        {"16 bits", png(4, noise(8, 8, 3), spec(2, 16)), kPngRoom, picture},
        {"colour key", png(8, rows, spec(2, 8, 0, chunk("tRNS", QByteArray(6, '\0')))), kPngRoom, picture},
        {"no end chunk", good.left(good.size() - 12), kPngRoom, picture},
        {"wrong checksums", wrongCrcs, kPngRoom, picture},
        {"wrong Adler-32", around(wrongAdler), kPngRoom, picture},
        {"no Adler-32", around(zlib.chopped(4)), kPngRoom, picture},
        {"bytes after the stream", around(zlib + QByteArray(40, 'x')), kPngRoom, picture},
        {"a window of 512 bytes", around(withZlibHeader(zlib, 0x18, 0)), kPngRoom, picture},
        {"zlib header check wrong", around(withZlibHeader(zlib, 0x78, 0x9c, false)), kPngRoom, none},
        {"a preset dictionary", around(withZlibHeader(zlib, 0x78, 0x20)), kPngRoom, none},
        {"a window over 32 KiB", around(withZlibHeader(zlib, 0x88, 0)), kPngRoom, none},
        {"not deflate", around(withZlibHeader(zlib, 0x79, 0)), kPngRoom, none},
        {"damaged data", flipped, kPngRoom, either},
        {"interlaced", png(8, rows, spec(2, 8, 1)), kPngRoom, none},
        {"palette without its colours", png(8, noise(8, 8, 1), spec(3)), kPngRoom, none},
        {"truncated", good.left(good.size() - 20), kPngRoom, none},
        {"bad filter", badFilter, kPngRoom, none},
        {"taller than its data",
         [&] {
             QByteArray b = good;
             qToBigEndian(quint32(9), b.data() + 20);
             return b;
         }(),
         kPngRoom, none},
        {"more than the room", good, 8 * 25 - 1, none},
        {"the largest size a header can claim",
         [&] {
             QByteArray b = good;
             qToBigEndian(quint32(0x7fffffff), b.data() + 16);
             qToBigEndian(quint32(0x7fffffff), b.data() + 20);
             return b;
         }(),
         kPngRoom, none},
        {"not a png", QByteArray("GIF89a") + good.mid(6), kPngRoom, none},
        {"empty", QByteArray(), kPngRoom, none},
    };
    for (const auto& c : cases) {
        const QImage image = PngTile::decode(c.bytes, QSize(4, 4), c.room);
        if (c.outcome != either) {
            EXPECT_EQ(!image.isNull(), c.outcome == picture) << c.name;
        }
        if (!image.isNull()) {
            EXPECT_GE(image.width(), 4) << c.name;
            EXPECT_GE(image.height(), 4) << c.name;
        }
    }
}

// The text chunks come with the picture, those after the pixels too; a file that breaks after its
// pixels keeps its picture and the texts before them.
TEST(PngTile, TextChunksBeforeAndAfterThePixels)
{
    const auto rows = noise(8, 8, 3);
    const QByteArray before = chunk("tEXt", QByteArray("Thumb::URI\0file:///home/ann/a%20b.png", 37)) +
                              chunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress("squeezed").mid(4));
    const QByteArray withTexts = png(8, rows, spec(2, 8, 0, before));
    // Moved past the pixels: everything after the last IDAT, then the text, then the end.
    const qsizetype end = withTexts.size() - 12;
    const QByteArray after = withTexts.left(33) + withTexts.mid(33 + before.size(), end - 33 - before.size()) +
                             chunk("tEXt", QByteArray("Thumb::MTime\0"
                                                      "1700000000",
                                                      23)) +
                             withTexts.mid(end);

    PngTile::Texts texts;
    ASSERT_FALSE(PngTile::decode(withTexts, QSize(4, 4), kPngRoom, &texts).isNull());
    EXPECT_EQ(texts.value("Thumb::URI"), QByteArray("file:///home/ann/a%20b.png"));
    EXPECT_EQ(texts.value("Comment"), QByteArray("squeezed"));

    ASSERT_FALSE(PngTile::decode(after, QSize(4, 4), kPngRoom, &texts).isNull());
    EXPECT_EQ(texts.value("Thumb::MTime"), QByteArray("1700000000"));
    EXPECT_FALSE(texts.contains("Thumb::URI"));

    // Cut inside the text that follows the pixels.
    const QByteArray cut = withTexts.left(end) + after.mid(after.size() - 12 - 35, 20);
    ASSERT_FALSE(PngTile::decode(cut, QSize(4, 4), kPngRoom, &texts).isNull());
    EXPECT_EQ(texts.value("Thumb::URI"), QByteArray("file:///home/ann/a%20b.png"));
}

// A picture far larger than any buffer inside the inflater, its rows repeating from 17 rows up, comes
// back pixel for pixel however its stream is compressed and cut into chunks.
TEST(PngTile, LargePicturesDecodeHoweverTheirDataIsCut)
{
    constexpr int width = 300, height = 200;
    const auto seed = noise(width, 17, 3);
    std::vector<std::vector<uchar>> rows(height);
    for (int y = 0; y < height; ++y) {
        rows[size_t(y)] = seed[size_t(y % 17)];
        rows[size_t(y)][size_t(y)] = uchar(y); // and a little different each time
    }
    const QByteArray zlib = zlibOf(rows, spec(2));
    const struct {
        const char* name;
        QByteArray stream;
        qsizetype first, piece;
    } cases[] = {
        {"in halves", zlib, -1, -1},
        {"header split between chunks", zlib, 1, -1},
        {"many small chunks", zlib, 997, 997},
        {"one byte, then small chunks", zlib, 1, 61},
        {"stored, not compressed", zlibOf(rows, spec(2), 0), -1, 4093},
        {"best compression", zlibOf(rows, spec(2), 9), -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image =
            PngTile::decode(pngAround(width, height, spec(2), c.stream, c.first, c.piece), QSize(width, height), kPngRoom);
        ASSERT_EQ(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.pixel(x, y), expected(rows[size_t(y)].data() + x * 3, 2)) << x << "," << y;
    }
}
