#include "features/screenshots/JpegDc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace tidora::JpegDc {

namespace {

// Codes up to this many bits are found with one look-up; longer ones (rare) by walking the lengths.
constexpr int kLook = 11;

// Zeros past the copied data. The reader is checked once per MCU, and one MCU (at most ten blocks
// of 64 symbols, each refill at most 8 bytes) cannot read further than this past the check.
constexpr size_t kPad = 8192;

// One table ready for decoding. A look-up entry of 0 sends the code to the slow walk; otherwise, for
// block averages, the code's length and the size of the difference that follows, and for the other
// coefficients, the bits to step over (code and value together) and how far the code advances the
// coefficient index.
struct Huffman {
    std::array<uint16_t, 1 << kLook> fast{};
    int maxCode[17] = {};
    int offset[17] = {};
    const uint8_t* symbols = nullptr;
    int count = 0;
};

uint16_t averageEntry(int length, int size)
{
    return uint16_t(length | size << 8);
}

// A run of zeros then one value; a zero size ends the block, except the run of sixteen zeros.
int advance(int symbol)
{
    const int run = symbol >> 4, size = symbol & 15;
    return size ? run + 1 : run == 15 ? 16 : 64;
}

uint16_t stepEntry(int length, int symbol)
{
    return uint16_t(advance(symbol) | (length + (symbol & 15)) << 8);
}

// The canonical codes of `table`, refusing what a full decoder refuses: more than 256 symbols, a
// block average's size above 15, or lengths that leave no room (the all-ones code is reserved).
bool build(const Table& table, bool average, Huffman& out)
{
    if (!table.counts || !table.symbols)
        return false;
    out.symbols = table.symbols;
    int code = 0, index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = table.counts[length - 1];
        if (index + n > 256 || code + n >= 1 << length)
            return false;
        out.offset[length] = index - code;
        out.maxCode[length] = n ? code + n - 1 : -1;
        for (int i = 0; i < n; ++i, ++code, ++index) {
            const int symbol = table.symbols[index];
            if (average && symbol > 15)
                return false;
            if (length <= kLook) {
                const uint16_t entry = average ? averageEntry(length, symbol) : stepEntry(length, symbol);
                const int shift = kLook - length;
                std::fill(out.fast.begin() + (code << shift), out.fast.begin() + ((code + 1) << shift), entry);
            }
        }
        code <<= 1;
    }
    out.count = index;
    return true;
}

// A code longer than the look-up covers, from the next 16 bits: its symbol and length, or -1 for
// bits that are no code. Shorter codes were ruled out by the look-up, so by the canonical order a
// value within a length's largest code is one of that length's codes.
int slowSymbol(const Huffman& t, uint32_t next16, int& length)
{
    for (int l = kLook + 1; l <= 16; ++l) {
        const int code = int(next16 >> (16 - l));
        if (code <= t.maxCode[l]) {
            const int index = t.offset[l] + code;
            if (index < 0 || index >= t.count)
                return -1;
            length = l;
            return t.symbols[index];
        }
    }
    return -1;
}

uint64_t loadBigEndian(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

// Bits from the most significant end of `buffer`; `bits` of them are valid. A refill takes whole
// bytes while keeping at most 63, so there are at least 56 after one: enough for any code with its
// value (31 bits at most), or for two found by the look-up (26 at most each). Refilling every time
// costs less than the branch deciding whether to.
struct Bits {
    const uint8_t* start;
    const uint8_t* at;
    uint64_t buffer = 0;
    int bits = 0;

    explicit Bits(const uint8_t* from) : start(from), at(from) {}
    void refill()
    {
        buffer |= loadBigEndian(at) >> bits;
        at += (63 - bits) >> 3;
        bits |= 56;
    }
    void drop(int n)
    {
        buffer <<= n;
        bits -= n;
    }
    size_t used() const { return size_t(at - start) * 8 - size_t(bits); }
};

int extend(uint32_t value, int size)
{
    return value < (1u << (size - 1)) ? int(value) - (1 << size) + 1 : int(value);
}

// One block: its average's difference from the previous block's, the rest stepped over.
inline bool block(Bits& in, const Huffman& dc, const Huffman& ac, int& difference)
{
    in.refill();
    int length = 0, size = 0;
    if (const uint16_t e = dc.fast[in.buffer >> (64 - kLook)]) {
        length = e & 0xff;
        size = e >> 8;
    } else if ((size = slowSymbol(dc, uint32_t(in.buffer >> 48), length)) < 0) {
        return false;
    }
    in.drop(length);
    difference = 0;
    if (size) {
        difference = extend(uint32_t(in.buffer >> (64 - size)), size);
        in.drop(size);
    }
    for (int k = 1; k < 64;) {
        in.refill();
        uint16_t e = ac.fast[in.buffer >> (64 - kLook)];
        if (!e) {
            const int symbol = slowSymbol(ac, uint32_t(in.buffer >> 48), length);
            if (symbol < 0)
                return false;
            k += advance(symbol);
            in.drop(length + (symbol & 15));
            continue;
        }
        k += e & 0xff;
        in.drop(e >> 8);
        if (k >= 64)
            break;
        // A second code without refilling, when the look-up knows it; a longer one waits.
        if ((e = ac.fast[in.buffer >> (64 - kLook)])) {
            k += e & 0xff;
            in.drop(e >> 8);
        }
    }
    return true;
}

// The coded data without its stuffed bytes, cut into one segment per restart interval, up to the
// first marker that is not a restart; `restarts` holds each restart marker's number (0 … 7).
// `closed` when such a marker was found: libjpeg refuses coded data that runs to the end of the
// file, having read past it for bits it did not need, so this path refuses it too.
struct Segments {
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;
    std::vector<int> restarts;
    bool closed = false;
};

Segments unstuff(const uint8_t* p, size_t size)
{
    Segments s;
    s.bytes.reserve(size + kPad);
    const uint8_t* end = p + size;
    while (p < end) {
        const auto* mark = static_cast<const uint8_t*>(std::memchr(p, 0xff, size_t(end - p)));
        s.bytes.insert(s.bytes.end(), p, mark ? mark : end);
        if (!mark)
            break;
        p = mark + 1;
        while (p < end && *p == 0xff) // fill bytes before a marker
            ++p;
        if (p == end)
            break;
        const uint8_t m = *p++;
        if (m == 0) {
            s.bytes.push_back(0xff);
        } else if (m >= 0xd0 && m <= 0xd7) {
            s.ends.push_back(s.bytes.size());
            s.restarts.push_back(m - 0xd0);
        } else {
            s.closed = true;
            break;
        }
    }
    s.ends.push_back(s.bytes.size());
    s.bytes.resize(s.bytes.size() + kPad, 0);
    return s;
}

// YCbCr to RGB the way libjpeg does it, in 16-bit fixed point, so a picture without subsampling
// comes out exactly as that decoder's eighth-size output.
struct ColourTables {
    int crR[256], cbB[256], crG[256], cbG[256];
    ColourTables()
    {
        constexpr int kBits = 16;
        constexpr long kHalf = 1L << (kBits - 1);
        const auto fix = [](double x) { return long(x * (1L << kBits) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const long x = i - 128;
            crR[i] = int((fix(1.40200) * x + kHalf) >> kBits);
            cbB[i] = int((fix(1.77200) * x + kHalf) >> kBits);
            crG[i] = int(-fix(0.71414) * x);
            cbG[i] = int(-fix(0.34414) * x + kHalf);
        }
    }
};

uint8_t clamp(int v)
{
    return uint8_t(std::clamp(v, 0, 255));
}

// A block's average, scaled back, as the sample libjpeg makes of it. Its table clamps what a sound
// file can hold and wraps beyond that, which only damaged data reaches: wrapping the same way keeps
// such a file's picture the same whichever decoder read it.
uint8_t sample(int scaled)
{
    const int i = scaled & 1023;
    return uint8_t(i < 128 ? i + 128 : i < 512 ? 255 : i < 896 ? 0 : i - 896);
}

uint32_t pixel(int r, int g, int b)
{
    return 0xff000000u | uint32_t(clamp(r)) << 16 | uint32_t(clamp(g)) << 8 | clamp(b);
}

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;
};

} // namespace

bool decode(const Scan& scan, uint32_t* pixels, size_t stride)
{
    const int n = int(scan.components.size());
    if (scan.width <= 0 || scan.height <= 0 || !scan.data || !pixels || n != (scan.colour == Colour::Grey ? 1 : 3) ||
        scan.restartInterval < 0)
        return false;
    int hMax = 1, vMax = 1, blocksInMcu = 0;
    for (const Component& c : scan.components) {
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            return false;
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
        blocksInMcu += c.h * c.v;
    }
    if (blocksInMcu > 10)
        return false;
    for (const Component& c : scan.components)
        if (hMax % c.h != 0 || vMax % c.v != 0)
            return false;

    std::vector<Huffman> dc(static_cast<size_t>(n)), ac(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        if (!build(scan.components[size_t(c)].dc, true, dc[size_t(c)]) ||
            !build(scan.components[size_t(c)].ac, false, ac[size_t(c)]))
            return false;

    // A lone component's MCU is one block, with no padding to the sampling factors.
    const bool lone = n == 1;
    const int outW = (scan.width + 7) / 8, outH = (scan.height + 7) / 8;
    const int mcusX = lone ? outW : (scan.width + 8 * hMax - 1) / (8 * hMax);
    const int mcusY = lone ? outH : (scan.height + 8 * vMax - 1) / (8 * vMax);
    std::vector<Plane> planes(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        const Component& comp = scan.components[size_t(c)];
        Plane& p = planes[size_t(c)];
        p.width = lone ? mcusX : mcusX * comp.h;
        p.height = lone ? mcusY : mcusY * comp.v;
        p.samples.resize(size_t(p.width) * size_t(p.height));
    }

    Segments data = unstuff(scan.data, scan.size);
    if (!data.closed)
        return false;
    size_t segment = 0, segmentStart = 0;
    Bits in(data.bytes.data());
    int previous[3] = {};
    const auto overran = [&] { return in.used() > (data.ends[segment] - segmentStart) * 8; };
    int mcu = 0;
    for (int my = 0; my < mcusY; ++my) {
        for (int mx = 0; mx < mcusX; ++mx, ++mcu) {
            if (scan.restartInterval && mcu && mcu % scan.restartInterval == 0) {
                if (overran() || segment + 1 >= data.ends.size() || data.restarts[segment] != int(segment & 7))
                    return false;
                segmentStart = data.ends[segment++];
                in = Bits(data.bytes.data() + segmentStart);
                std::fill(std::begin(previous), std::end(previous), 0);
            }
            for (int c = 0; c < n; ++c) {
                const Component& comp = scan.components[size_t(c)];
                Plane& plane = planes[size_t(c)];
                const int hs = lone ? 1 : comp.h, vs = lone ? 1 : comp.v;
                for (int by = 0; by < vs; ++by) {
                    for (int bx = 0; bx < hs; ++bx) {
                        int difference = 0;
                        if (!block(in, dc[size_t(c)], ac[size_t(c)], difference) ||
                            __builtin_add_overflow(previous[c], difference, &previous[c]))
                            return false;
                        // Kept as a 16-bit coefficient, as the full decoder keeps it.
                        plane.samples[size_t(my * vs + by) * size_t(plane.width) + size_t(mx * hs + bx)] =
                            sample((int(int16_t(previous[c])) * comp.dcStep + 4) >> 3);
                    }
                }
            }
            if (in.at > data.bytes.data() + data.ends[segment] + 8)
                return false; // reading past the data already
        }
    }
    if (overran())
        return false;

    static const ColourTables tables;
    for (int y = 0; y < outH; ++y) {
        uint32_t* line = pixels + size_t(y) * stride;
        const auto row = [&](int c) {
            const Component& comp = scan.components[size_t(c)];
            const Plane& p = planes[size_t(c)];
            return p.samples.data() + size_t(y * comp.v / vMax) * size_t(p.width);
        };
        const auto at = [&](const uint8_t* r, int c, int x) { return r[x * scan.components[size_t(c)].h / hMax]; };
        if (lone) {
            const uint8_t* g = row(0);
            for (int x = 0; x < outW; ++x)
                line[x] = pixel(g[x], g[x], g[x]);
            continue;
        }
        const uint8_t *r0 = row(0), *r1 = row(1), *r2 = row(2);
        for (int x = 0; x < outW; ++x) {
            const int a = at(r0, 0, x), b = at(r1, 1, x), c = at(r2, 2, x);
            if (scan.colour == Colour::Rgb)
                line[x] = pixel(a, b, c);
            else
                line[x] = pixel(a + tables.crR[c], a + ((tables.cbG[b] + tables.crG[c]) >> 16), a + tables.cbB[b]);
        }
    }
    return true;
}

} // namespace tidora::JpegDc
