#include "features/screenshots/JpegTile.h"

#include "features/screenshots/JpegDc.h"

#include <QSysInfo>
#include <QTransform>
#include <QtEndian>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace tidora::JpegTile {

namespace {

// Qt's reader feeds libjpeg from a 4 KiB buffer, which keeps its Huffman decoder off the fast path
// (that wants a few KiB ahead); the whole file in memory keeps it on, and the scaled decode never
// makes more than the tile needs.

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

// Warnings are tolerated (a stray byte before a marker is common and harmless), except data that
// ends before the picture does: a truncated file, or one claiming a larger size than it holds, would
// be decoded on as grey.
void warn(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
        fail(info);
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

// The Exif orientation (1 … 8) in the saved APP1 markers; 1 when there is none or it cannot be read.
int orientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 + 8 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const uchar* tiff = m->data + 6;
        const size_t size = m->data_length - 6;
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
            return 1;
        const auto u16 = [&](size_t at) {
            return little ? qFromLittleEndian<quint16>(tiff + at) : qFromBigEndian<quint16>(tiff + at);
        };
        const auto u32 = [&](size_t at) {
            return little ? qFromLittleEndian<quint32>(tiff + at) : qFromBigEndian<quint32>(tiff + at);
        };
        const size_t ifd = u32(4);
        if (u16(2) != 42 || ifd < 8 || ifd > size - 2)
            return 1;
        const size_t entries = u16(ifd);
        for (size_t i = 0; i < entries; ++i) {
            const size_t entry = ifd + 2 + i * 12;
            if (entry + 12 > size)
                return 1;
            if (u16(entry) == 0x0112) {
                const int value = u16(entry + 8);
                return value >= 1 && value <= 8 ? value : 1;
            }
        }
        return 1;
    }
    return 1;
}

bool transposed(int orientation)
{
    return orientation >= 5;
}

QImage upright(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

// Reads the header and sets up the smallest scaled decode covering `atLeast` (given upright).
// Nothing here may own resources: a failure jumps back into this frame.
bool prepare(Decoder& d, const QByteArray& jpeg, QSize atLeast, qint64 maxRaw, int* turn)
{
    if (setjmp(d.failure.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = long(maxRaw); // progressive files keep every coefficient
    jpeg_mem_src(&d.info, reinterpret_cast<const uchar*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&d.info, TRUE);
    *turn = orientation(d.info);
    if (transposed(*turn))
        atLeast.transpose();
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk                                            ? JCS_CMYK
                             : QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA
                                                                             : JCS_EXT_ARGB; // as QRgb in memory
    d.info.dct_method = JDCT_IFAST;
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

// At an eighth of the size each pixel is a block's average, which a plain baseline file gives
// without decoding the rest of its coefficients; false for anything else, left to libjpeg.
bool readAverages(const jpeg_decompress_struct& info, QImage& out)
{
    if (info.scale_num != 1 || info.progressive_mode || info.arith_code || info.data_precision != 8 ||
        info.comps_in_scan != info.num_components || info.Ss != 0 || info.Se != 63 || info.Ah != 0 || info.Al != 0 ||
        info.src->bytes_in_buffer == 0 || out.width() != int((info.image_width + 7) / 8) ||
        out.height() != int((info.image_height + 7) / 8))
        return false;
    JpegDc::Scan scan;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        scan.colour = JpegDc::Colour::Grey;
        break;
    case JCS_YCbCr:
        scan.colour = JpegDc::Colour::YCbCr;
        break;
    case JCS_RGB:
        scan.colour = JpegDc::Colour::Rgb;
        break;
    default:
        return false;
    }
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info* c = info.cur_comp_info[i];
        if (c != &info.comp_info[i]) // the colours are told apart by their order in the frame
            return false;
        const JHUFF_TBL* dc = unsigned(c->dc_tbl_no) < NUM_HUFF_TBLS ? info.dc_huff_tbl_ptrs[c->dc_tbl_no] : nullptr;
        const JHUFF_TBL* ac = unsigned(c->ac_tbl_no) < NUM_HUFF_TBLS ? info.ac_huff_tbl_ptrs[c->ac_tbl_no] : nullptr;
        const JQUANT_TBL* q =
            unsigned(c->quant_tbl_no) < NUM_QUANT_TBLS ? info.quant_tbl_ptrs[c->quant_tbl_no] : nullptr;
        if (!dc || !ac || !q)
            return false;
        scan.components.push_back({c->h_samp_factor,
                                   c->v_samp_factor,
                                   {dc->bits + 1, dc->huffval},
                                   {ac->bits + 1, ac->huffval},
                                   q->quantval[0]});
    }
    scan.width = int(info.image_width);
    scan.height = int(info.image_height);
    scan.restartInterval = int(info.restart_interval);
    scan.data = info.src->next_input_byte;
    scan.size = info.src->bytes_in_buffer;
    return JpegDc::decode(scan, reinterpret_cast<uint32_t*>(out.bits()), size_t(out.bytesPerLine()) / 4);
}

} // namespace

bool looksLike(const QByteArray& bytes)
{
    return bytes.startsWith("\xff\xd8\xff");
}

QImage averages(const QByteArray& jpeg, qint64 maxRaw)
{
    Decoder d;
    int turn = 1;
    if (!looksLike(jpeg) || !prepare(d, jpeg, QSize(1, 1), maxRaw, &turn))
        return {};
    const qint64 width = d.info.output_width, height = d.info.output_height;
    if (width <= 0 || height <= 0 || width * height * 4 > maxRaw)
        return {};
    QImage out(int(width), int(height), QImage::Format_RGB32);
    return !out.isNull() && readAverages(d.info, out) ? out : QImage();
}

QImage decode(const QByteArray& jpeg, QSize atLeast, qint64 maxRaw)
{
    if (!looksLike(jpeg) || atLeast.isEmpty())
        return {};
    Decoder d;
    int turn = 1;
    if (!prepare(d, jpeg, atLeast, maxRaw, &turn))
        return {};
    const qint64 width = d.info.output_width, height = d.info.output_height;
    if (width <= 0 || height <= 0 || width * height * 4 > maxRaw)
        return {};
    QImage out(int(width), int(height), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    if (readAverages(d.info, out))
        return upright(out, turn);
    std::vector<uchar> cmykRow(d.info.out_color_space == JCS_CMYK ? size_t(width) * 4 : 0);
    if (!readLines(d, out, cmykRow.empty() ? nullptr : cmykRow.data()))
        return {};
    return upright(out, turn);
}

} // namespace tidora::JpegTile
