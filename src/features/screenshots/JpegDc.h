#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tidora::JpegDc {

/// A Huffman table as a JPEG file stores it: how many codes have each length (1 … 16 bits), then
/// the symbols in code order.
struct Table {
    const uint8_t* counts = nullptr; // 16
    const uint8_t* symbols = nullptr;
};

/// One component of the scan, in scan order.
struct Component {
    int h = 1; // sampling factors, 1 … 4
    int v = 1;
    Table dc;
    Table ac;
    int dcStep = 1; // the quantisation step of the block's average
};

enum class Colour { Grey, YCbCr, Rgb };

/// A baseline picture whose single scan holds every component, as the header reader left it:
/// `data` starts at the scan's first coded byte and runs to the end of the file.
struct Scan {
    int width = 0;
    int height = 0;
    Colour colour = Colour::YCbCr;
    std::vector<Component> components;
    int restartInterval = 0; // in MCUs; 0 for none
    const uint8_t* data = nullptr;
    size_t size = 0;
};

/// The picture at an eighth of its size, each pixel its block's average, the way a decoder scaling
/// by 1/8 makes it, but without dequantising or storing anything else: the entropy-coded
/// coefficients past the first are only stepped over, which is most of a JPEG's decoding time.
/// Colour blocks of subsampled components are repeated over the pixels they cover.
/// Writes ⌈width/8⌉ × ⌈height/8⌉ pixels as 0xffRRGGBB, `stride` pixels apart. False, with `pixels`
/// in an unknown state, for any table, marker or coded data out of the ordinary: the caller then
/// leaves the file to a full decoder, which knows how to recover or refuse.
bool decode(const Scan& scan, uint32_t* pixels, size_t stride);

} // namespace tidora::JpegDc
