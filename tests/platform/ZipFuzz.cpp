// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz entry of the ZIP index reader: any bytes, read as an archive, must give a list or
// nothing, never a crash, a hang or a runaway allocation. The platform tests replay the corpus in
// tests/platform/corpus/zip through it (also under the sanitizers). To fuzz further (clang):
//   cmake --build build --target tidora-zip-fuzz
//   build/tests/zip-fuzz -max_len=140000 -timeout=5 FINDINGS_DIR tests/platform/corpus/zip
// and add what it keeps (and every crash, once fixed) to the corpus.
#include "platform/ZipIndex.h"

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tidora::fuzz {

int zipIndexOne(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("zip", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    if (written == size) {
        const auto entries = ZipIndex::sizedEntries(fd);
        // All or nothing: a list holds no more entries than its directory has room for.
        if (entries && quint64(entries->size()) * 46 > size)
            __builtin_trap();
        // The visitor sees a bad directory's entries never, a good one's all.
        qsizetype seen = 0;
        const bool ok = ZipIndex::visit(fd, [&](QStringView, std::optional<quint64>) { ++seen; });
        if (ok != entries.has_value() || seen != (entries ? entries->size() : 0))
            __builtin_trap();
    }
    ::close(fd);
    return 0;
}

} // namespace tidora::fuzz

#ifdef TIDORA_FUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return tidora::fuzz::zipIndexOne(data, size);
}
#endif
