// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz entry of the gettext catalogue reader: any bytes, read as a catalogue, must give texts or
// nothing, never a crash, a hang or a read outside them. The platform tests replay the corpus in
// tests/platform/corpus/mo through it (also under the sanitizers). To fuzz further (clang):
//   cmake --build build --target tidora-mo-fuzz
//   build/tests/mo-fuzz -max_len=4096 -timeout=5 FINDINGS_DIR tests/platform/corpus/mo
// and add what it keeps (and every crash, once fixed) to the corpus.
#include "platform/MoCatalog.h"

#include <cstddef>
#include <cstdint>

namespace tidora::fuzz {

int moCatalogOne(const uint8_t* data, size_t size)
{
    static const QStringList asked{QStringLiteral("Trash"), QStringLiteral("Screenshot from %s"),
                                   QStringLiteral("shortcut window\u0004Move to trash"), QStringLiteral("a")};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto texts = MoCatalog::translations(bytes, asked)) {
        // Only what was asked for, each with a text.
        for (auto it = texts->cbegin(); it != texts->cend(); ++it)
            if (!asked.contains(it.key()) || it.value().isEmpty())
                __builtin_trap();
    }
    return 0;
}

} // namespace tidora::fuzz

#ifdef TIDORA_FUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tidora::fuzz::moCatalogOne(data, size);
}
#endif
