#include "features/screenshots/PngTile.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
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
    data.reserve(size);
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
            case 0:
                header.channels = 1;
                break;
            case 2:
                header.channels = 3;
                break;
            case 4:
                header.channels = 2;
                break;
            case 6:
                header.channels = 4;
                break;
            default:
                return false; // palette pictures go the general way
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

// Rows are unfiltered out of the inflated data into a small row buffer, which stays in the cache
// while it is summed; row buffers have this much room past their end for whole-vector stores.
constexpr size_t kSlack = 16;

#if defined(__SSE2__)
// The left-neighbour filter is a running sum along the row. Within a vector of whole pixels it is a
// prefix sum in log steps; across vectors only the carried pixel (held in every pixel slot) chains
// one vector to the next, one add per vector instead of one per pixel. Reads and writes up to a
// vector past `bytes` (the caller's slack).
void subVectors4(const uchar* src, uchar* dst, size_t bytes)
{
    __m128i carry = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(x, carry));
        carry = _mm_add_epi8(carry, _mm_shuffle_epi32(x, 0xff));
    }
}

// Three-byte pixels, five to a vector; spreading the carried pixel takes a byte shuffle, so this
// one needs SSSE3 (every x86-64 processor since 2011 has it).
__attribute__((target("ssse3"))) void subVectors3(const uchar* src, uchar* dst, size_t bytes)
{
    const __m128i spread = _mm_setr_epi8(12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 15);
    __m128i carry = _mm_setzero_si128();
    for (size_t i = 0; i < bytes; i += 15) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 3));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 6));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(x, carry));
        carry = _mm_add_epi8(carry, _mm_shuffle_epi8(x, spread));
    }
}

const bool kCanShuffle = [] {
    __builtin_cpu_init(); // this may run before the runtime's own constructors
    return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

// Undoes one row's filter from `src` into `dst`; `prior` is the unfiltered row above (zeros for the
// first). The left neighbours travel in registers: reading them back from the row just written
// would chain every byte to a store.
template <int bpp>
bool unfilter(int filter, const uchar* __restrict src, uchar* __restrict dst, const uchar* __restrict prior,
              size_t bytes)
{
    int left[bpp] = {};
    int upLeft[bpp] = {};
    switch (filter) {
    case 0:
        std::memcpy(dst, src, bytes);
        return true;
    case 1: {
#if defined(__SSE2__)
        if constexpr (bpp == 3) {
            if (kCanShuffle) {
                subVectors3(src, dst, bytes);
                return true;
            }
        } else if constexpr (bpp == 4) {
            subVectors4(src, dst, bytes);
            return true;
        }
#endif
        for (size_t i = 0; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c)
                dst[i + c] = uchar(left[c] = (src[i + c] + left[c]) & 0xff);
        return true;
    }
    case 2:
        for (size_t i = 0; i < bytes; ++i)
            dst[i] = uchar(src[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c)
                dst[i + c] = uchar(left[c] = (src[i + c] + ((left[c] + prior[i + c]) >> 1)) & 0xff);
        return true;
    case 4:
        for (size_t i = 0; i < bytes; i += bpp)
#pragma GCC unroll 4
            for (int c = 0; c < bpp; ++c) {
                const int up = prior[i + c];
                dst[i + c] = uchar(left[c] = (src[i + c] + paeth(left[c], up, upLeft[c])) & 0xff);
                upLeft[c] = up;
            }
        return true;
    default:
        return false;
    }
}

// `src` points at a row's filter byte.
bool unfilterRow(const uchar* src, uchar* dst, const uchar* prior, size_t bytes, int bpp)
{
    switch (bpp) {
    case 1:
        return unfilter<1>(src[0], src + 1, dst, prior, bytes);
    case 2:
        return unfilter<2>(src[0], src + 1, dst, prior, bytes);
    case 3:
        return unfilter<3>(src[0], src + 1, dst, prior, bytes);
    default:
        return unfilter<4>(src[0], src + 1, dst, prior, bytes);
    }
}

// Adds one source row into per-byte column sums. With alpha the colours are summed premultiplied,
// so transparent pixels lend no colour to their neighbours. Without alpha a box's column holds at
// most 255 × its height, so 16-bit sums do (half the cache of 32-bit ones, twice the lanes).
template <int ch, typename Sum> void addRow(const uchar* __restrict row, size_t used, Sum* __restrict columns)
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
            columns[i] = Sum(columns[i] + row[i]);
    }
}

template <int ch, typename Sum> void addBoxes(const Sum* columns, quint32 k, int outW, quint64* sums)
{
    for (int x = 0; x < outW; ++x) {
        const Sum* box = columns + size_t(x) * k * ch;
        for (quint32 i = 0; i < k; ++i, box += ch)
            for (int c = 0; c < ch; ++c)
                sums[size_t(x) * 4 + size_t(c)] += box[c];
    }
}

// Shrinks the unfiltered rows, one box row of k source rows at a time, into `out`.
template <int ch, typename Sum> bool shrink(const uchar* raw, const Header& h, quint32 k, QImage& out)
{
    constexpr bool alpha = ch == 2 || ch == 4;
    const size_t rowBytes = size_t(h.width) * ch;
    const int outW = out.width(), outH = out.height();
    const size_t used = size_t(outW) * k * ch;
    std::vector<uchar> rows(2 * (rowBytes + kSlack), 0);
    uchar* cur = rows.data();
    uchar* prior = rows.data() + rowBytes + kSlack; // zeros above the first row
    std::vector<Sum> columns(used, 0);
    std::vector<quint64> sums(size_t(outW) * 4);
    // Rounded to nearest, halves up, as integer arithmetic would; a double quotient is exact enough
    // for that at these magnitudes and far quicker than a 64-bit division.
    const double area = double(k) * k;
    const double colourShare = alpha ? area * 255 : area;
    const auto rounded = [](quint64 total, double share) { return int(double(total) / share + 0.5); };
    for (quint32 y = 0; y < h.height; ++y) {
        if (!unfilterRow(raw + y * (rowBytes + 1), cur, prior, rowBytes, ch))
            return false;
        std::swap(cur, prior);
        if (y >= quint32(outH) * k)
            continue; // below the last whole box: only checked to unfilter cleanly
        addRow<ch>(prior, used, columns.data());
        if ((y + 1) % k != 0)
            continue;
        std::fill(sums.begin(), sums.end(), 0);
        addBoxes<ch>(columns.data(), k, outW, sums.data());
        std::fill(columns.begin(), columns.end(), 0);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y / k)));
        for (int x = 0; x < outW; ++x) {
            const quint64* sum = sums.data() + size_t(x) * 4;
            const bool grey = ch <= 2;
            line[x] = qRgba(rounded(sum[0], colourShare), rounded(grey ? sum[0] : sum[1], colourShare),
                            rounded(grey ? sum[0] : sum[2], colourShare), alpha ? rounded(sum[ch - 1], area) : 255);
        }
    }
    return true;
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
    // Room past the end for the last row's whole-vector reads.
    const auto raw = std::make_unique_for_overwrite<uchar[]>(rawSize + kSlack);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    size_t produced = 0;
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw.get(), rawSize,
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != rawSize)
        return {};
    std::memset(raw.get() + rawSize, 0, kSlack);

    // One box of k × k source pixels per output pixel; the few pixels past the last whole box at
    // the right and bottom edges are left out.
    const quint32 k =
        std::max<quint32>(1, std::min(h.width / quint32(atLeast.width()), h.height / quint32(atLeast.height())));
    const bool alpha = ch == 2 || ch == 4;
    QImage out(int(h.width / k), int(h.height / k), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool narrow = k <= 257; // 255 × k still fits 16 bits
    bool ok = false;
    switch (ch) {
    case 1:
        ok = narrow ? shrink<1, quint16>(raw.get(), h, k, out) : shrink<1, quint32>(raw.get(), h, k, out);
        break;
    case 2:
        ok = shrink<2, quint32>(raw.get(), h, k, out);
        break;
    case 3:
        ok = narrow ? shrink<3, quint16>(raw.get(), h, k, out) : shrink<3, quint32>(raw.get(), h, k, out);
        break;
    default:
        ok = shrink<4, quint32>(raw.get(), h, k, out);
        break;
    }
    return ok ? out : QImage();
}

} // namespace tidora::PngTile
