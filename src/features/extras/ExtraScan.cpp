#include "features/extras/ExtraScan.h"

#include "core/FS.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tidora::ExtraScan {

namespace {

struct MdFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

bool exists(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Logical size of the item itself (a link is not followed).
std::optional<qint64> fileSize(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_size);
}

} // namespace

std::optional<QString> digest(const QString& path, std::optional<qint64> limit)
{
    // Non-blocking, so a pipe put in a file's place reads as empty instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray buffer(readChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 want = limit ? std::min(*limit - total, readChunk) : readChunk;
        if (want <= 0)
            break;
        const ssize_t got = ::read(fd, buffer.data(), size_t(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        EVP_DigestUpdate(ctx.get(), buffer.constData(), size_t(got));
        total += got;
    }
    ::close(fd);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &length) != 1)
        return std::nullopt;
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(length)).toHex());
}

bool stillIdentical(const QString& target, const QString& kept)
{
    if (!exists(kept) || !exists(target))
        return false;
    if (FS::isSymlink(kept))
        return false;
    const auto keptSize = fileSize(kept);
    if (!keptSize)
        return false;
    const auto targetSize = fileSize(target);
    if (!targetSize || *targetSize != *keptSize)
        return false;
    // Two names of one file are not two copies: moving one would move the only content.
    if (FS::fileNumber(kept) == FS::fileNumber(target))
        return false;
    const auto keptDigest = digest(kept);
    if (!keptDigest)
        return false;
    const auto targetDigest = digest(target);
    return targetDigest && *targetDigest == *keptDigest;
}

} // namespace tidora::ExtraScan
