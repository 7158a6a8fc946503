// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/extras/FileDigest.h"

#include "features/extras/ExtraScan.h"
#include "platform/SafeRead.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::FileDigest {

namespace {

struct MdFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

const EVP_MD* sha256()
{
    // Fetched once: the implicit fetch of EVP_sha256() on every file shows up in a walk of many
    // small files.
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

} // namespace

std::optional<Sha256> of(const char* path, std::optional<qint64> limit)
{
    return of(AT_FDCWD, path, limit);
}

std::optional<Sha256> of(int dirFd, const char* path, std::optional<qint64> limit)
{
    // Non-blocking, so a pipe put in a file's place opens at once; it is refused just below.
    const UniqueFd file(SafeRead::openAt(dirFd, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const qint64 expected = limit ? std::min<qint64>(*limit, st.st_size) : st.st_size;

    thread_local const std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    thread_local const std::unique_ptr<char[]> buffer(new char[ExtraScan::readChunk]);
    if (!ctx || !sha256() || EVP_DigestInit_ex2(ctx.get(), sha256(), nullptr) != 1)
        return std::nullopt;
    qint64 total = 0;
    for (;;) {
        const qint64 want = limit ? std::min(*limit - total, ExtraScan::readChunk) : ExtraScan::readChunk;
        if (want <= 0)
            break;
        const ssize_t got = ::read(file.get(), buffer.get(), size_t(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        EVP_DigestUpdate(ctx.get(), buffer.get(), size_t(got));
        total += got;
        // A regular file answers short only at its end: no second read is needed to find it.
        if (got < want && total >= st.st_size)
            break;
    }
    if (total < expected)
        return std::nullopt;
    Sha256 md{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md.data(), &length) != 1 || length != md.size())
        return std::nullopt;
    return md;
}

} // namespace tidora::FileDigest
