#include "features/screenshots/JpegTile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

using namespace tidora;

namespace {

constexpr qint64 kRoom = 64LL * 1024 * 1024;

struct Jump {
    jpeg_error_mgr base;
    std::jmp_buf at;
};

[[noreturn]] void jumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Jump*>(info->err)->at, 1);
}

struct Encoding {
    const char* name;
    int lumaH = 1, lumaV = 1; // the colours are sampled once per block; the brightness this often
    J_COLOR_SPACE space = JCS_YCbCr;
    int restart = 0; // MCUs between restart markers
    bool optimize = false;
    bool scanPerComponent = false;
};

// Written by libjpeg itself, so each layout the encoder can make is covered.
QByteArray encode(const QImage& source, const Encoding& e)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    Jump jump{};
    info.err = jpeg_std_error(&jump.base);
    jump.base.error_exit = jumpOut;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    if (setjmp(jump.at)) {
        jpeg_destroy_compress(&info);
        std::free(memory);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_set_colorspace(&info, e.space);
    if (e.space == JCS_YCbCr) {
        info.comp_info[0].h_samp_factor = e.lumaH;
        info.comp_info[0].v_samp_factor = e.lumaV;
    }
    info.restart_interval = unsigned(e.restart);
    info.optimize_coding = e.optimize ? TRUE : FALSE;
    std::vector<jpeg_scan_info> scans;
    if (e.scanPerComponent) {
        for (int c = 0; c < info.num_components; ++c)
            scans.push_back({1, {c, 0, 0, 0}, 0, 63, 0, 0});
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPROW> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = const_cast<JSAMPROW>(image.constScanLine(y));
    jpeg_write_scanlines(&info, rows.data(), JDIMENSION(image.height()));
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(memory), qsizetype(size));
    std::free(memory);
    return bytes;
}

// As the tiles treat them: data ending before the picture does is a failure, other warnings not.
void strictWarning(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        jumpOut(info);
}

// libjpeg's own picture at an eighth, without smoothing the colours between blocks.
QImage libjpegEighth(const QByteArray& jpeg)
{
    jpeg_decompress_struct info{};
    Jump jump{};
    info.err = jpeg_std_error(&jump.base);
    jump.base.error_exit = jumpOut;
    jump.base.emit_message = strictWarning;
    if (setjmp(jump.at)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    QImage out(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out.convertToFormat(QImage::Format_RGB32);
}

// Gradients, sharp edges and noise: every coefficient band in use, long codes in optimised tables.
// An odd size leaves partial blocks and MCUs at the right and bottom.
QImage busyPicture()
{
    QImage image(1003, 619, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 1003, 619);
    sky.setColorAt(0, QColor(30, 120, 220));
    sky.setColorAt(1, QColor(250, 190, 40));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(Qt::black, 2));
    for (int x = 0; x < 1003; x += 37)
        p.drawLine(x, 0, 1003 - x, 619);
    p.end();
    QRandomGenerator noise(7);
    for (int y = 300; y < 619; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, noise.generate() | 0xff000000);
    return image;
}

struct Difference {
    double mean = 0;
    int most = 0;
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int diff : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(diff);
                d.most = std::max(d.most, std::abs(diff));
            }
        }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

} // namespace

// Without subsampled colour, the averages alone are exactly libjpeg's eighth; with it, only the
// colour differs, by what smoothing within a block adds.
TEST(JpegAverages, MatchLibjpegsEighth)
{
    const QImage picture = busyPicture();
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const struct {
        Encoding e;
        bool exact;
    } cases[] = {
        {{"4:4:4"}, true},
        {{"4:4:4, optimised tables", 1, 1, JCS_YCbCr, 0, true}, true},
        {{"4:4:4, restart every 7 MCUs", 1, 1, JCS_YCbCr, 7}, true},
        {{"grey", 1, 1, JCS_GRAYSCALE}, true},
        {{"grey, optimised, restart every block", 1, 1, JCS_GRAYSCALE, 1, true}, true},
        {{"RGB", 1, 1, JCS_RGB}, true},
        {{"4:2:0", 2, 2}, false},
        {{"4:2:0, optimised, restart every 3 MCUs", 2, 2, JCS_YCbCr, 3, true}, false},
        {{"4:2:2", 2, 1}, false},
        {{"4:4:0", 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.name);
        const QByteArray file = encode(c.e.space == JCS_GRAYSCALE ? grey : picture, c.e);
        ASSERT_FALSE(file.isEmpty());
        const QImage mine = JpegTile::averages(file, kRoom);
        const QImage theirs = libjpegEighth(file);
        ASSERT_FALSE(mine.isNull());
        ASSERT_EQ(mine.size(), QSize(126, 78));
        ASSERT_EQ(mine.size(), theirs.size());
        const Difference d = compare(mine, theirs);
        if (c.exact) {
            EXPECT_EQ(d.most, 0);
        } else {
            EXPECT_LT(d.mean, 4.0);
            EXPECT_LT(d.most, 64);
        }
        EXPECT_EQ(JpegTile::decode(file, QSize(100, 60), kRoom), mine); // the tile takes this way
    }
}

// Files the averages cannot be read from go to libjpeg whole, and still decode.
TEST(JpegAverages, OtherLayoutsLeftToLibjpeg)
{
    const QImage picture = busyPicture();
    const QByteArray oneScanEach = encode(picture, {"a scan per colour", 1, 1, JCS_YCbCr, 0, false, true});
    QImage progressive;
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(picture));
        EXPECT_TRUE(JpegTile::averages(bytes, kRoom).isNull());
        progressive = JpegTile::decode(bytes, QSize(100, 60), kRoom);
    }
    EXPECT_TRUE(JpegTile::averages(oneScanEach, kRoom).isNull());
    EXPECT_EQ(JpegTile::decode(oneScanEach, QSize(100, 60), kRoom), libjpegEighth(oneScanEach));
    EXPECT_EQ(progressive.size(), QSize(126, 78));
}

// Damage in the coded data never reads outside the file or passes for a picture the full decoder
// would refuse: each damaged copy gives a picture exactly when libjpeg does (for grey, the same one).
TEST(JpegAverages, DamagedDataGivesWhatLibjpegGives)
{
    const QImage picture = busyPicture();
    const struct {
        QByteArray file;
        bool exact;
    } files[] = {
        {encode(picture, {"4:2:0, restart every 5 MCUs", 2, 2, JCS_YCbCr, 5, true}), false},
        {encode(picture.convertToFormat(QImage::Format_Grayscale8), {"grey", 1, 1, JCS_GRAYSCALE}), true},
    };
    QRandomGenerator random(11);
    int fast = 0;
    for (const auto& f : files) {
        const QByteArray& good = f.file;
        const qsizetype scanHeader = good.indexOf("\xff\xda");
        const qsizetype start = scanHeader + 2 + uchar(good[scanHeader + 3]);
        const auto somewhere = [&] { return start + random.bounded(good.size() - start - 2); };
        for (int round = 0; round < 300; ++round) {
            QByteArray bad = good;
            switch (round % 4) {
            case 0: // a few bytes changed
                for (int i = 0; i < 3; ++i)
                    bad[somewhere()] = char(random.bounded(256));
                break;
            case 1: // cut short
                bad.truncate(somewhere());
                break;
            case 2: // a stray marker, often a restart
                bad.insert(somewhere(), QByteArray("\xff") + char(0xd0 + random.bounded(0x30)));
                break;
            default: // a run of ones: no code at all
                bad.replace(somewhere(), 8, QByteArray(8, '\xff'));
            }
            SCOPED_TRACE(round);
            const QImage tile = JpegTile::decode(bad, QSize(100, 60), kRoom);
            const QImage theirs = libjpegEighth(bad);
            EXPECT_EQ(tile.isNull(), theirs.isNull());
            if (!JpegTile::averages(bad, kRoom).isNull()) {
                ++fast;
                if (f.exact) {
                    EXPECT_EQ(compare(tile, theirs).most, 0);
                }
            }
        }
    }
    EXPECT_GT(fast, 0); // some damage leaves the data readable
}
