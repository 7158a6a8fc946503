#include "features/screenshots/PngTile.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tidora::PngTile {

namespace {

// Inflating is most of a screenshot's decode: libdeflate does it in one call at about three times
// zlib's speed, and shrinking while unfiltering never builds the full-size picture.

quint32 be32(const uchar* p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

struct Header {
    quint32 width = 0;
    quint32 height = 0;
    int channels = 0;
};

// The picture's header and its compressed data, or false for anything this path leaves alone.
bool parse(const QByteArray& png, Header& header, std::vector<uchar>& data)
{
    static constexpr uchar kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* p = reinterpret_cast<const uchar*>(png.constData());
    const size_t size = size_t(png.size());
    if (size < 8 || std::memcmp(p, kSignature, 8) != 0)
        return false;
    size_t at = 8;
    bool sawHeader = false;
    bool sawEnd = false;
    while (!sawEnd) {
        if (size - at < 12)
            return false;
        const size_t length = be32(p + at);
        if (length > size - at - 12)
            return false;
        const uchar* type = p + at + 4;
        const uchar* body = p + at + 8;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (sawHeader || length != 13)
                return false;
            sawHeader = true;
            header.width = be32(body);
            header.height = be32(body + 4);
            const int depth = body[8], colour = body[9], interlace = body[12];
            if (depth != 8 || body[10] != 0 || body[11] != 0 || interlace != 0)
                return false;
            switch (colour) {
            case 0: header.channels = 1; break;
            case 2: header.channels = 3; break;
            case 4: header.channels = 2; break;
            case 6: header.channels = 4; break;
            default: return false; // palette pictures go the general way
            }
        } else if (!sawHeader) {
            return false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.insert(data.end(), body, body + length);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return false; // a colour key makes some pixels transparent
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
        }
        at += 12 + length;
    }
    return sawHeader && header.width > 0 && header.height > 0 && !data.empty();
}

inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

#if defined(__SSE2__)
// The left-neighbour filter a whole pixel at a time: one vector add per pixel instead of a chain
// per byte. Reads four bytes per pixel, so the last pixel of a row is left to the byte loop.
template <int bpp>
size_t subPixels(uchar* row, size_t bytes, int* left)
{
    static_assert(bpp == 3 || bpp == 4);
    __m128i sum = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 < bytes; i += bpp) {
        quint32 word;
        std::memcpy(&word, row + i, 4);
        sum = _mm_add_epi8(sum, _mm_cvtsi32_si128(int(word)));
        word = quint32(_mm_cvtsi128_si32(sum));
        std::memcpy(row + i, &word, bpp); // three bytes leave the next pixel's first byte unread
    }
    const quint32 last = quint32(_mm_cvtsi128_si32(sum));
    for (int c = 0; c < bpp; ++c)
        left[c] = int((last >> (8 * c)) & 0xff);
    return i;
}
#endif

// Undoes one row's filter in place; `prior` is the unfiltered row above (zeros for the first).
// The left neighbours travel in registers: reading them back from the row just written would
// chain every byte to a store.
template <int bpp>
bool unfilter(uchar* row, const uchar* prior, size_t bytes)
{
    int left[bpp] = {};
    int upLeft[bpp] = {};
    switch (row[-1]) {
    case 0:
        return true;
    case 1: {
        size_t i = 0;
#if defined(__SSE2__)
        if constexpr (bpp >= 3)
            i = subPixels<bpp>(row, bytes, left);
#endif
        for (; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c)
                row[i + c] = uchar(left[c] = (row[i + c] + left[c]) & 0xff);
        return true;
    }
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            row[i] = uchar(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c)
                row[i + c] = uchar(left[c] = (row[i + c] + ((left[c] + prior[i + c]) >> 1)) & 0xff);
        return true;
    case 4:
        for (size_t i = 0; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c) {
                const int up = prior[i + c];
                row[i + c] = uchar(left[c] = (row[i + c] + paeth(left[c], up, upLeft[c])) & 0xff);
                upLeft[c] = up;
            }
        return true;
    default:
        return false;
    }
}

bool unfilterRow(uchar* row, const uchar* prior, size_t bytes, int bpp)
{
    switch (bpp) {
    case 1: return unfilter<1>(row, prior, bytes);
    case 2: return unfilter<2>(row, prior, bytes);
    case 3: return unfilter<3>(row, prior, bytes);
    default: return unfilter<4>(row, prior, bytes);
    }
}

// Adds one source row into per-byte column sums. With alpha the colours are summed premultiplied,
// so transparent pixels lend no colour to their neighbours.
template <int ch>
void addRow(const uchar* row, size_t used, quint32* columns)
{
    if constexpr (ch == 2 || ch == 4) {
        for (size_t i = 0; i < used; i += ch) {
            const quint32 alpha = row[i + ch - 1];
            for (int c = 0; c < ch - 1; ++c)
                columns[i + c] += quint32(row[i + c]) * alpha;
            columns[i + ch - 1] += alpha;
        }
    } else {
        // Plain widening adds: the compiler vectorises these.
        for (size_t i = 0; i < used; ++i)
            columns[i] += row[i];
    }
}

void addRow(const uchar* row, size_t used, quint32* columns, int ch)
{
    switch (ch) {
    case 1: return addRow<1>(row, used, columns);
    case 2: return addRow<2>(row, used, columns);
    case 3: return addRow<3>(row, used, columns);
    default: return addRow<4>(row, used, columns);
    }
}

} // namespace

QImage decode(const QByteArray& png, QSize atLeast, qint64 maxRaw)
{
    Header h;
    std::vector<uchar> compressed;
    if (atLeast.isEmpty() || !parse(png, h, compressed))
        return {};
    const int ch = h.channels;
    const quint64 rowBytes = quint64(h.width) * quint64(ch);
    const quint64 rawSize = quint64(h.height) * (rowBytes + 1);
    if (rawSize > quint64(std::max<qint64>(0, maxRaw)) || h.width > 1u << 30 || h.height > 1u << 30)
        return {};
    const auto raw = std::make_unique_for_overwrite<uchar[]>(rawSize);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    size_t produced = 0;
    if (!inflater
        || libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw.get(), rawSize,
                                      &produced)
               != LIBDEFLATE_SUCCESS
        || produced != rawSize)
        return {};

    // One box of k × k source pixels per output pixel; the few pixels past the last whole box at
    // the right and bottom edges are left out.
    const quint32 k = std::max<quint32>(1, std::min(h.width / quint32(atLeast.width()),
                                                    h.height / quint32(atLeast.height())));
    const int outW = int(h.width / k), outH = int(h.height / k);
    const bool alpha = ch == 2 || ch == 4;
    QImage out(outW, outH, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const size_t used = size_t(outW) * k * size_t(ch);
    std::vector<quint32> columns(used, 0);
    const std::vector<uchar> zeros(rowBytes, 0);
    const uchar* prior = zeros.data();
    const quint64 area = quint64(k) * k;
    const quint64 colourShare = alpha ? area * 255 : area;
    for (quint32 y = 0; y < quint32(outH) * k; ++y) {
        uchar* row = raw.get() + y * (rowBytes + 1) + 1;
        if (!unfilterRow(row, prior, rowBytes, ch))
            return {};
        prior = row;
        addRow(row, used, columns.data(), ch);
        if ((y + 1) % k != 0)
            continue;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y / k)));
        for (int x = 0; x < outW; ++x) {
            quint64 sum[4] = {};
            const quint32* box = columns.data() + size_t(x) * k * size_t(ch);
            for (quint32 i = 0; i < k; ++i, box += ch)
                for (int c = 0; c < ch; ++c)
                    sum[c] += box[c];
            const bool grey = ch <= 2;
            const auto colour = [&](quint64 total) { return int((total + colourShare / 2) / colourShare); };
            line[x] = qRgba(colour(sum[0]), colour(grey ? sum[0] : sum[1]), colour(grey ? sum[0] : sum[2]),
                            alpha ? int((sum[ch - 1] + area / 2) / area) : 255);
        }
        std::fill(columns.begin(), columns.end(), 0);
    }
    // The rows below the last whole box still have to unfilter cleanly for the file to count as whole.
    for (quint32 y = quint32(outH) * k; y < h.height; ++y) {
        uchar* row = raw.get() + y * (rowBytes + 1) + 1;
        if (!unfilterRow(row, prior, rowBytes, ch))
            return {};
        prior = row;
    }
    return out;
}

} // namespace tidora::PngTile
