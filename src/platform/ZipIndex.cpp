// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ZipIndex.h"

#include "platform/SafeRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unistd.h>

namespace tidora::ZipIndex {

namespace {

constexpr char kEndSignature[] = {'P', 'K', 5, 6};
constexpr char kLocatorSignature[] = {'P', 'K', 6, 7};
constexpr char kZip64Signature[] = {'P', 'K', 6, 6};
constexpr char kHeaderSignature[] = {'P', 'K', 1, 2};
constexpr qsizetype kHeaderSize = 46;
constexpr quint32 kAllBits32 = 0xFFFFFFFFu;

quint32 u16(const QByteArray& d, qsizetype at)
{
    return quint32(quint8(d[at])) | quint32(quint8(d[at + 1])) << 8;
}

quint64 u32(const QByteArray& d, qsizetype at)
{
    return quint64(u16(d, at)) | quint64(u16(d, at + 2)) << 16;
}

quint64 u64(const QByteArray& d, qsizetype at)
{
    return u32(d, at) | u32(d, at + 4) << 32;
}

bool signatureAt(const QByteArray& d, qsizetype at, const char (&signature)[4])
{
    return std::memcmp(d.constData() + at, signature, 4) == 0;
}

// Asks for huge pages under a large buffer before it is filled: a directory of 200,000 names
// otherwise costs thousands of page faults, which take longer than the parsing itself where
// faults are dear (virtual machines).
void preferHugePages(char* data, size_t size)
{
    constexpr size_t kWorthIt = 1 << 20;
    if (size < kWorthIt)
        return;
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Exactly `count` bytes at `offset` of a file of `fileSize` bytes, by positioned reads; the
// offsets come from the archive itself, so their sum is checked before anything is read.
std::optional<QByteArray> readAt(int fd, quint64 fileSize, quint64 offset, quint64 count)
{
    if (count > fileSize || offset > fileSize - count)
        return std::nullopt;
    QByteArray data(qsizetype(count), Qt::Uninitialized);
    preferHugePages(data.data(), size_t(count));
    quint64 got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, data.data() + got, size_t(count - got), off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt; // an error, or the file shrank meanwhile
        got += quint64(n);
    }
    return data;
}

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// The decoders write into `out`, which has room for `bytes.size()` units: neither encoding yields
// more UTF-16 units than it has bytes. They give the units written, or -1 on any invalid byte.
int32_t fromUtf8(QByteArrayView bytes, char16_t* out)
{
    const auto* in = reinterpret_cast<const quint8*>(bytes.data());
    const auto n = int32_t(bytes.size());
    // Two plain loops rather than one: the compiler turns each into vector code.
    quint8 any = 0;
    for (int32_t i = 0; i < n; ++i)
        any |= in[i];
    if (any < 0x80) {
        for (int32_t i = 0; i < n; ++i)
            out[i] = in[i];
        return n;
    }
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    // A negative substitute makes every ill-formed sequence (overlong, surrogate, beyond U+10FFFF,
    // cut short) an error instead of a replacement character.
    u_strFromUTF8WithSub(out, int32_t(bytes.size()), &length, bytes.data(), int32_t(bytes.size()), U_SENTINEL, nullptr,
                         &error);
    return U_FAILURE(error) ? -1 : length;
}

int32_t fromEucKr(QByteArrayView bytes, char16_t* out)
{
    UErrorCode error = U_ZERO_ERROR;
    thread_local std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open("EUC-KR", &error));
    if (!converter)
        return -1;
    ucnv_reset(converter.get());
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return -1;
    const int32_t length =
        ucnv_toUChars(converter.get(), out, int32_t(bytes.size()), bytes.data(), int32_t(bytes.size()), &error);
    return U_FAILURE(error) ? -1 : length;
}

int32_t decodeInto(QByteArrayView bytes, bool utf8Flag, char16_t* out)
{
    const int32_t length = fromUtf8(bytes, out);
    if (length >= 0 || utf8Flag)
        return length;
    return fromEucKr(bytes, out);
}

struct Directory {
    quint64 entries;
    quint64 size;
    quint64 offset;
};

// Where the central directory lies, from the end record and, when that calls for it, the ZIP64
// locator and record.
std::optional<Directory> locate(int fd, quint64 fileSize)
{
    const quint64 count = std::min<quint64>(fileSize, kSearchWindow);
    const quint64 start = fileSize - count;
    const auto tail = readAt(fd, fileSize, start, count);
    if (!tail)
        return std::nullopt;
    // The record nearest the end wins, also over a signature inside its own comment.
    qsizetype i = tail->size() - kMinFileSize;
    while (i >= 0 && !signatureAt(*tail, i, kEndSignature))
        --i;
    if (i < 0)
        return std::nullopt;
    Directory d{u16(*tail, i + 10), u32(*tail, i + 12), u32(*tail, i + 16)};
    if (d.entries != 0xFFFF && d.size != kAllBits32 && d.offset != kAllBits32)
        return d;

    const quint64 record = start + quint64(i);
    if (record < quint64(kLocatorSize))
        return std::nullopt;
    const auto locator = readAt(fd, fileSize, record - kLocatorSize, kLocatorSize);
    if (!locator || !signatureAt(*locator, 0, kLocatorSignature))
        return std::nullopt;
    const auto zip64 = readAt(fd, fileSize, u64(*locator, 8), kZip64RecordSize);
    if (!zip64 || !signatureAt(*zip64, 0, kZip64Signature))
        return std::nullopt;
    return Directory{u64(*zip64, 32), u64(*zip64, 40), u64(*zip64, 48)};
}

// The central directory as read, with the count its end record states.
struct Listing {
    QByteArray bytes;
    quint64 entries;
};

std::optional<Listing> readDirectory(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kMinFileSize)
        return std::nullopt;
    const quint64 fileSize = quint64(st.st_size);
    const auto where = locate(fd, fileSize);
    if (!where || where->size > quint64(kMaxDirectory))
        return std::nullopt;
    auto bytes = readAt(fd, fileSize, where->offset, where->size);
    if (!bytes)
        return std::nullopt;
    return Listing{std::move(*bytes), where->entries};
}

// One walk over the stated entries, each name decoded into `scratch` and handed to `visitor` when
// there is one. Nothing is reserved from the stated count (a ZIP64 count may claim 2^64 entries):
// each entry needs 46 bytes of the directory already read, so a false count fails within its length.
bool walk(const Listing& listing, QString& scratch, const Visitor* visitor)
{
    const QByteArray& d = listing.bytes;
    const qsizetype length = d.size();
    qsizetype q = 0;
    for (quint64 k = 0; k < listing.entries; ++k) {
        if (q + kHeaderSize > length || !signatureAt(d, q, kHeaderSignature))
            return false;
        const bool utf8Flag = u16(d, q + 8) & 0x0800;
        const qsizetype n = u16(d, q + 28);
        const qsizetype e = u16(d, q + 30);
        const qsizetype c = u16(d, q + 32);
        if (q + kHeaderSize + n > length)
            return false;
        // Neither encoding yields more UTF-16 units than it has bytes.
        if (scratch.size() < n)
            scratch.resize(n);
        const int32_t units = decodeInto(QByteArrayView(d.constData() + q + kHeaderSize, n), utf8Flag,
                                         reinterpret_cast<char16_t*>(scratch.data()));
        if (units < 0)
            return false;
        if (visitor) {
            const quint64 size = u32(d, q + 24);
            (*visitor)(QStringView(scratch.constData(), units),
                       size == kAllBits32 ? std::nullopt : std::optional<quint64>(size));
        }
        q += kHeaderSize + n + e + c;
    }
    return true;
}

// Only a regular file is opened (also behind a link), without waiting and without touching its
// access time; -1 for anything else.
int openArchive(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Checked before opening too: opening some devices already does something.
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return SafeRead::openAt(AT_FDCWD, native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

} // namespace

std::optional<QString> decodeName(QByteArrayView bytes, bool utf8Flag)
{
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t units = decodeInto(bytes, utf8Flag, reinterpret_cast<char16_t*>(text.data()));
    if (units < 0)
        return std::nullopt;
    text.truncate(units);
    return text;
}

bool visit(int fd, const Visitor& visitor)
{
    const auto listing = readDirectory(fd);
    if (!listing)
        return false;
    // The first walk proves the whole directory, so the visitor never sees part of a bad one; the
    // second decodes again rather than keeping every name (twice the directory's size) in memory.
    QString scratch;
    if (!walk(*listing, scratch, nullptr))
        return false;
    walk(*listing, scratch, &visitor);
    return true;
}

std::optional<QList<Entry>> sizedEntries(int fd)
{
    QList<Entry> entries;
    if (!visit(fd, [&](QStringView name, std::optional<quint64> size) { entries.append({name.toString(), size}); }))
        return std::nullopt;
    return entries;
}

bool visit(const QString& path, const Visitor& visitor)
{
    const int fd = openArchive(path);
    if (fd < 0)
        return false;
    const bool ok = visit(fd, visitor);
    ::close(fd);
    return ok;
}

std::optional<QList<Entry>> sizedEntries(const QString& path)
{
    const int fd = openArchive(path);
    if (fd < 0)
        return std::nullopt;
    auto entries = sizedEntries(fd);
    ::close(fd);
    return entries;
}

} // namespace tidora::ZipIndex
