// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot tile decoders under libFuzzer: any bytes, read as a JPEG by libjpeg and as a PNG by
// libspng through the code that shrinks their rows and reads its texts, must give a picture or nothing, never a crash,
// a read or write outside a buffer, or a hang. Built with clang on request:
//   cmake --build build --target tidora-tile-fuzz
//   build/tests/tile-fuzz -max_len=20000 -timeout=5 FINDINGS_DIR tests/fuzz/jpeg tests/fuzz/png
#include "features/screenshots/JpegTile.h"
#include "features/screenshots/PngTile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr qint64 kRoom = 16LL * 1024 * 1024;
    tidora::JpegTile::decode(bytes, QSize(16, 16), kRoom);
    tidora::PngTile::Texts texts;
    tidora::PngTile::decode(bytes, QSize(16, 16), kRoom, &texts);
    return 0;
}
