// The screenshot tile decoder under libFuzzer: any bytes, read as a JPEG, must give a picture or
// nothing, never a crash, a read outside the file or a hang; and where the block averages alone give
// a picture, libjpeg reading the whole file must give one too. Built with clang on request:
//   cmake --build build --target tidora-jpeg-fuzz
//   build/tests/jpeg-fuzz -max_len=20000 -timeout=5 FINDINGS_DIR tests/fuzz/jpeg
// The seeds are small baseline files: subsampled, grey, optimised tables, restart markers.
#include "features/screenshots/JpegTile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr qint64 kRoom = 16LL * 1024 * 1024;
    const QImage averages = tidora::JpegTile::averages(bytes, kRoom);
    const QImage tile = tidora::JpegTile::decode(bytes, QSize(16, 16), kRoom);
    if (!averages.isNull() && tile.isNull())
        __builtin_trap();
    return 0;
}
