// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/PngTile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <spng.h>

namespace tidora::PngTile {

namespace {

// Room for the text, Exif and colour-profile chunks a capture carries, and far below memory.
constexpr size_t kMaxChunk = 4 * 1024 * 1024;
constexpr size_t kMaxChunks = 16 * 1024 * 1024;

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// A box row of the tile, summed as its rows arrive: first down each column (one add per byte, colours
// weighed by their opacity where there is one), then across each box when its last row is in. The
// picture is at most `maxRaw` / 4 pixels, so a box is at most 8192 rows tall and a column's sum of
// opacity-weighed bytes stays within 32 bits.
class BoxRows {
public:
    BoxRows(int box, int outWidth, int channels, bool alpha)
        : m_box(box), m_outWidth(outWidth), m_channels(channels), m_alpha(alpha),
          m_columns(box == 1 ? 0 : size_t(outWidth) * box * channels, 0)
    {
    }

    // Kept out of line: inlined into the decoding loop, GCC leaves its sums unvectorised.
    [[gnu::noinline]] void add(const uchar* row)
    {
        quint32* column = m_columns.data();
        const size_t values = m_columns.size();
        if (!m_alpha) {
            for (size_t i = 0; i < values; ++i)
                column[i] += row[i];
            return;
        }
        const int colours = m_channels - 1;
        for (size_t i = 0; i < values; i += size_t(m_channels)) {
            const quint32 a = row[i + colours];
            for (int c = 0; c < colours; ++c)
                column[i + c] += row[i + c] * a;
            column[i + colours] += a;
        }
    }

    // The box averages, premultiplied where the picture has opacity, into `line`; the sums start again.
    void flush(QRgb* line)
    {
        const quint64 pixels = quint64(m_box) * m_box;
        const quint64 weighed = m_alpha ? pixels * 255 : pixels;
        const size_t across = size_t(m_box) * m_channels;
        for (int x = 0; x < m_outWidth; ++x) {
            quint64 sum[4] = {0, 0, 0, 0};
            const quint32* column = m_columns.data() + size_t(x) * across;
            for (size_t i = 0; i < across; i += size_t(m_channels))
                for (int c = 0; c < m_channels; ++c)
                    sum[c] += column[i + c];
            const auto colour = [&](int c) { return int((sum[c] + weighed / 2) / weighed); };
            const int opacity = m_alpha ? int((sum[m_channels - 1] + pixels / 2) / pixels) : 255;
            line[x] = m_channels <= 2 ? qRgba(colour(0), colour(0), colour(0), opacity)
                                      : qRgba(colour(0), colour(1), colour(2), opacity);
        }
        std::fill(m_columns.begin(), m_columns.end(), 0);
    }

    // A box of one pixel (a picture no larger than the tile, such as a desktop's thumbnail): the row
    // converted as it comes, the same values `add` and `flush` would give without their divisions.
    void single(const uchar* row, QRgb* line) const
    {
        const int ch = m_channels;
        for (int x = 0; x < m_outWidth; ++x, row += ch) {
            if (!m_alpha) {
                line[x] = ch == 1 ? qRgb(row[0], row[0], row[0]) : qRgb(row[0], row[1], row[2]);
                continue;
            }
            const uint a = row[ch - 1];
            const auto weighed = [a](uint v) { return int((v * a + 127) / 255); };
            line[x] = ch == 2 ? qRgba(weighed(row[0]), weighed(row[0]), weighed(row[0]), int(a))
                              : qRgba(weighed(row[0]), weighed(row[1]), weighed(row[2]), int(a));
        }
    }

private:
    int m_box;
    int m_outWidth;
    int m_channels;
    bool m_alpha;
    std::vector<quint32> m_columns;
};

// The text chunks libspng has read so far: before the pixels, or all once they are decoded. Kept as
// they were when libspng cannot read them (a file that breaks after its pixels keeps those before).
void readTexts(spng_ctx* ctx, Texts& texts)
{
    uint32_t count = 0;
    if (spng_get_text(ctx, nullptr, &count) != 0)
        return;
    std::vector<spng_text> list(count);
    if (count > 0 && spng_get_text(ctx, list.data(), &count) != 0)
        return;
    texts.clear();
    for (uint32_t i = 0; i < count && i < list.size(); ++i) {
        const spng_text& text = list[i];
        texts.insert(QByteArray(text.keyword, qsizetype(qstrnlen(text.keyword, sizeof text.keyword))),
                     text.text ? QByteArray(text.text, qsizetype(text.length)) : QByteArray());
    }
}

} // namespace

QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw, Texts* texts)
{
    if (!png.startsWith("\x89PNG") || atLeast.isEmpty())
        return {};
    // Neither zlib's checksum nor the chunks' are checked: computing them is work the tile never uses.
    const Context ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), &spng_ctx_free);
    if (!ctx || spng_set_png_buffer(ctx.get(), png.constData(), size_t(png.size())) != 0 ||
        spng_set_chunk_limits(ctx.get(), kMaxChunk, kMaxChunks) != 0 ||
        spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE) != 0)
        return {};
    spng_ihdr header{};
    if (spng_get_ihdr(ctx.get(), &header) != 0 || header.width == 0 || header.height == 0)
        return {};
    // Passes of an interlaced file each fill a scattering of pixels: left to the general reader.
    // Divided, not multiplied: two claimed sides of 2³¹ − 1 overflow even 64 bits once multiplied.
    const qint64 width = header.width, height = header.height;
    if (header.interlace_method != SPNG_INTERLACE_NONE || width > maxRaw / 4 / height)
        return {};
    // The largest whole box that still leaves the tile covered; the columns and rows past the last
    // whole box are dropped.
    const int box = int(std::max<qint64>(1, std::min(width / atLeast.width(), height / atLeast.height())));
    const int outWidth = int(width / box), outHeight = int(height / box);

    // Eight-bit grey, RGB and their alpha forms (every capture) are summed as stored; a palette, other
    // depths or a colour key are turned into RGBA by libspng first.
    spng_trns trns{};
    const bool keyed = spng_get_trns(ctx.get(), &trns) == 0;
    const int type = header.color_type;
    const bool asStored = header.bit_depth == 8 && !keyed && type != SPNG_COLOR_TYPE_INDEXED;
    const int channels = !asStored                                 ? 4
                         : type == SPNG_COLOR_TYPE_GRAYSCALE       ? 1
                         : type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                         : type == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                                                                   : 4;
    const bool alpha = !asStored || channels == 2 || channels == 4;
    const int format = asStored ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    if (texts) {
        texts->clear();
        readTexts(ctx.get(), *texts);
    }
    if (spng_decode_image(ctx.get(), nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
        return {};
    QImage out(outWidth, outHeight, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    std::vector<uchar> row(size_t(width) * channels);
    BoxRows sums(box, outWidth, channels, alpha);
    for (;;) {
        spng_row_info info{};
        if (spng_get_row_info(ctx.get(), &info) != 0)
            return {};
        const int decoded = spng_decode_row(ctx.get(), row.data(), row.size());
        if (decoded != 0 && decoded != SPNG_EOI)
            return {}; // damaged or cut short
        const int y = int(info.row_num);
        if (box == 1) {
            sums.single(row.data(), reinterpret_cast<QRgb*>(out.scanLine(y)));
        } else if (y < outHeight * box) {
            sums.add(row.data());
            if ((y + 1) % box == 0)
                sums.flush(reinterpret_cast<QRgb*>(out.scanLine(y / box)));
        }
        if (decoded == SPNG_EOI) {
            if (texts)
                readTexts(ctx.get(), *texts);
            return out;
        }
    }
}

} // namespace tidora::PngTile
