// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz entry of the property-list reader: any bytes, parsed and converted, must come back as a
// value or as nothing, never as a crash, a hang or a runaway allocation. The platform tests replay the
// corpus in tests/platform/corpus/plist through it (also under the sanitizers); the long lists of
// support/HostilePlists are in it at a small size, and read at full size by the Plist tests. To fuzz
// further:
//   clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -Isrc $(pkg-config --cflags
//     Qt6Core libplist-2.0) tests/platform/PlistFuzz.cpp src/platform/Plist.cpp src/platform/PlistShape*.cpp
//     src/platform/SafeRead.cpp
//     $(pkg-config --libs Qt6Core libplist-2.0) -o plist-fuzz && ./plist-fuzz tests/platform/corpus/plist
#include "platform/Plist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto value = tidora::Plist::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (value)
        (void)value->typeId();
    return 0;
}
