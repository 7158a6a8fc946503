#include "features/screenshots/PngTile.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace tidora::PngTile {

namespace {

// Room for the text, Exif and colour-profile chunks a capture carries, and far below memory.
constexpr png_alloc_size_t kMaxChunk = 4 * 1024 * 1024;

// Chunks a tile never uses: skipped unread instead of parsed (the profile and compressed text would
// each be inflated for nothing).
constexpr png_byte kIgnored[] = "iCCP\0iTXt\0tEXt\0zTXt\0eXIf\0sPLT\0tIME\0pHYs\0sBIT\0hIST\0bKGD\0cHRM\0gAMA\0sRGB";

// A box row of the tile, summed as its rows arrive: first down each column (one add per byte, colours
// weighed by their opacity where there is one), then across each box when its last row is in. The
// picture is at most `maxRaw` / 4 pixels, so a box is at most 8192 rows tall and a column's sum of
// opacity-weighed bytes stays within 32 bits.
class BoxRows {
public:
    BoxRows(int box, int outWidth, int channels, bool alpha)
        : m_box(box), m_outWidth(outWidth), m_channels(channels), m_alpha(alpha),
          m_columns(size_t(outWidth) * box * channels, 0)
    {
    }

    void add(const uchar* __restrict row)
    {
        quint32* __restrict column = m_columns.data();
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

private:
    int m_box;
    int m_outWidth;
    int m_channels;
    bool m_alpha;
    std::vector<quint32> m_columns;
};

struct Source {
    const png_byte* data;
    size_t size;
    size_t at;
};

[[noreturn]] void fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void quiet(png_structp, png_const_charp) {}

void readFrom(png_structp png, png_bytep into, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "cut short");
    std::memcpy(into, source->data + source->at, length);
    source->at += length;
}

// Owns libpng's state; errors leave through `fail` to the setjmp of the step that ran.
struct Decoder {
    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit Decoder(const QByteArray& bytes)
        : source{reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()), 0}
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
        if (png)
            info = png_create_info_struct(png);
    }
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

struct Layout {
    png_uint_32 width = 0, height = 0;
    int channels = 0;
    bool alpha = false;
    bool interlaced = false;
};

// Reads the header and asks libpng for rows the boxes can sum: eight-bit grey, RGB and their alpha
// forms (every capture) as stored; a palette, other depths or a colour key as RGBA.
// Nothing here may own resources: a failure jumps back into this frame.
bool prepare(Decoder& d, Layout& layout)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_set_read_fn(d.png, &d.source, readFrom);
    // The chunks' own checksums cover every byte of the compressed data already.
    png_set_option(d.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // Bounded by `maxRaw` instead: a strip a pixel wide may be longer than libpng's default limit.
    png_set_user_limits(d.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(d.png, kMaxChunk);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, kIgnored, int(sizeof kIgnored / 5));
    png_read_info(d.png, d.info);
    layout.width = png_get_image_width(d.png, d.info);
    layout.height = png_get_image_height(d.png, d.info);
    layout.interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
    const int type = png_get_color_type(d.png, d.info);
    const bool asStored = png_get_bit_depth(d.png, d.info) == 8 && type != PNG_COLOR_TYPE_PALETTE &&
                          !png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    if (!asStored) {
        png_set_expand(d.png);
        png_set_strip_16(d.png);
        png_set_gray_to_rgb(d.png);
        png_set_add_alpha(d.png, 0xff, PNG_FILLER_AFTER);
    }
    png_read_update_info(d.png, d.info);
    layout.channels = png_get_channels(d.png, d.info);
    layout.alpha = !asStored || type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA;
    return png_get_bit_depth(d.png, d.info) == 8 &&
           png_get_rowbytes(d.png, d.info) == size_t(layout.width) * size_t(layout.channels);
}

// Sums every row into the boxes, flushing each finished box row into `out`. The boxes past the last
// whole one are dropped.
bool readRows(Decoder& d, const Layout& layout, BoxRows& sums, QImage& out, int box, uchar* row)
{
    volatile png_uint_32 y = 0;
    const auto take = [&](png_uint_32 at) {
        if (at < png_uint_32(out.height() * box)) {
            sums.add(row);
            if ((at + 1) % png_uint_32(box) == 0)
                sums.flush(reinterpret_cast<QRgb*>(out.scanLine(int(at / png_uint_32(box)))));
        }
    };
    if (setjmp(png_jmpbuf(d.png))) {
        // The last row is complete when libpng stumbled only past it, looking for the end of the
        // compressed data (a file cut right after its pixels): the picture is whole.
        if (y + 1 != layout.height || png_get_current_row_number(d.png) != layout.height)
            return false;
        take(y);
        return true;
    }
    while (y < layout.height) {
        png_read_row(d.png, row, nullptr);
        take(y);
        y = y + 1;
    }
    return true;
}

} // namespace

QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw)
{
    if (!png.startsWith("\x89PNG") || atLeast.isEmpty())
        return {};
    Decoder d(png);
    if (!d.png || !d.info)
        return {};
    Layout layout;
    if (!prepare(d, layout) || layout.width == 0 || layout.height == 0)
        return {};
    // Passes of an interlaced file each fill a scattering of pixels: left to the general reader.
    const qint64 width = layout.width, height = layout.height;
    if (layout.interlaced || width * height * 4 > maxRaw)
        return {};
    // The largest whole box that still leaves the tile covered.
    const int box = int(std::max<qint64>(1, std::min(width / atLeast.width(), height / atLeast.height())));
    QImage out(int(width / box), int(height / box),
               layout.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    std::vector<uchar> row(size_t(width) * size_t(layout.channels));
    BoxRows sums(box, out.width(), layout.channels, layout.alpha);
    if (!readRows(d, layout, sums, out, box, row.data()))
        return {};
    return out;
}

} // namespace tidora::PngTile
