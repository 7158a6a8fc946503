// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/JpegTile.h"

#include <QBuffer>
#include <QImageReader>
#include <QSysInfo>
#include <QTransform>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace tidora::JpegTile {

namespace {

// The whole file in memory keeps libjpeg's Huffman decoder on its fast path (Qt's reader feeds it
// from a 4 KiB buffer), and at an eighth it keeps only each block's average: no inverse transform.

// More scans than any encoder writes: a hostile progressive file could otherwise make thousands of
// passes over the picture.
constexpr int kMaxScans = 500;

struct Failure {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

// libjpeg recovers from what it warns about: data that ends early is decoded as far as it goes and
// the rest filled, the way Qt shows such a file. Counted only, never printed.
void warn(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

void watchScans(j_common_ptr common)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMaxScans)
        fail(common);
}

// Owns libjpeg's state; errors leave through `fail` to the setjmp of the step that ran.
struct Decoder {
    jpeg_decompress_struct info{};
    Failure failure{};
    jpeg_progress_mgr progress{};

    Decoder()
    {
        info.err = jpeg_std_error(&failure.base);
        failure.base.error_exit = fail;
        failure.base.emit_message = warn;
        progress.progress_monitor = watchScans;
    }
    ~Decoder() { jpeg_destroy_decompress(&info); } // harmless when never created
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// The turn its Exif orientation asks for, as Qt's reader finds it.
QImageIOHandler::Transformations orientation(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImageIOHandler::TransformationNone;
    QImageReader reader(&buffer, "jpeg");
    return reader.transformation();
}

QImage upright(const QImage& image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone)
        return image;
    if (turn == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    const QImage mirrored = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                           turn.testFlag(QImageIOHandler::TransformationFlip));
    return turn.testFlag(QImageIOHandler::TransformationRotate90) ? mirrored.transformed(QTransform().rotate(90))
                                                                  : mirrored;
}

// Reads the header and sets up the smallest scaled decode covering `atLeast` (as stored).
// Nothing here may own resources: a failure jumps back into this frame.
bool prepare(Decoder& d, const QByteArray& jpeg, QSize atLeast, qint64 maxRaw)
{
    if (setjmp(d.failure.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = long(maxRaw); // progressive files keep every coefficient
    jpeg_mem_src(&d.info, reinterpret_cast<const uchar*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk                                            ? JCS_CMYK
                             : QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA
                                                                             : JCS_EXT_ARGB; // as QRgb in memory
    d.info.dct_method = JDCT_IFAST;
    d.info.do_fancy_upsampling = FALSE;
    d.info.scale_denom = 8;
    for (d.info.scale_num = 1; d.info.scale_num < 8; ++d.info.scale_num) {
        jpeg_calc_output_dimensions(&d.info);
        if (int(d.info.output_width) >= atLeast.width() && int(d.info.output_height) >= atLeast.height())
            break;
    }
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

// Decodes every line into `out`, through `cmykRow` when the file is CMYK.
bool readLines(Decoder& d, QImage& out, uchar* cmykRow)
{
    if (setjmp(d.failure.jump))
        return false;
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        const int y = int(d.info.output_scanline);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        JSAMPROW row = cmykRow ? cmykRow : reinterpret_cast<JSAMPROW>(line);
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
        if (cmykRow) {
            // Stored inverted, the way Adobe writes CMYK JPEGs (and Qt reads them).
            for (int x = 0; x < out.width(); ++x) {
                const uchar* p = cmykRow + 4 * x;
                line[x] = qRgb(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
            }
        }
    }
    return true;
}

} // namespace

bool looksLike(const QByteArray& bytes)
{
    return bytes.startsWith("\xff\xd8\xff");
}

QImage decode(const QByteArray& jpeg, QSize atLeast, qint64 maxRaw)
{
    if (!looksLike(jpeg) || atLeast.isEmpty())
        return {};
    const QImageIOHandler::Transformations turn = orientation(jpeg);
    if (turn.testFlag(QImageIOHandler::TransformationRotate90))
        atLeast.transpose();
    Decoder d;
    if (!prepare(d, jpeg, atLeast, maxRaw))
        return {};
    // The work grows with the picture the file claims, not with the tile: one that could not be held
    // in `maxRaw` whole is refused, as Qt's reader refuses it.
    const qint64 width = d.info.output_width, height = d.info.output_height;
    if (width <= 0 || height <= 0 || qint64(d.info.image_width) * d.info.image_height * 4 > maxRaw)
        return {};
    QImage out(int(width), int(height), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    std::vector<uchar> cmykRow(d.info.out_color_space == JCS_CMYK ? size_t(width) * 4 : 0);
    if (!readLines(d, out, cmykRow.empty() ? nullptr : cmykRow.data()))
        return {};
    return upright(out, turn);
}

} // namespace tidora::JpegTile
