#include "features/downloads/ZipIndex.h"

#include "platform/SafeRead.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

// Exactly `count` bytes at `offset` of a file of `fileSize` bytes, by positioned reads; the
// offsets come from the archive itself, so their sum is checked before anything is read.
std::optional<QByteArray> readAt(int fd, quint64 fileSize, quint64 offset, quint64 count)
{
    if (count > fileSize || offset > fileSize - count)
        return std::nullopt;
    QByteArray data(qsizetype(count), Qt::Uninitialized);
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

std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (quint8(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    // A UTF-8 sequence never yields more UTF-16 units than it has bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    // A negative substitute makes every ill-formed sequence (overlong, surrogate, beyond U+10FFFF,
    // cut short) an error instead of a replacement character.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), int32_t(text.size()), &length, bytes.data(),
                         int32_t(bytes.size()), U_SENTINEL, nullptr, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    text.truncate(length);
    return text;
}

std::optional<QString> fromEucKr(QByteArrayView bytes)
{
    UErrorCode error = U_ZERO_ERROR;
    thread_local std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open("EUC-KR", &error));
    if (!converter)
        return std::nullopt;
    ucnv_reset(converter.get());
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return std::nullopt;
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &error);
    if (U_FAILURE(error))
        return std::nullopt;
    text.truncate(length);
    return text;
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

} // namespace

std::optional<QString> decodeName(QByteArrayView bytes, bool utf8Flag)
{
    if (auto text = fromUtf8(bytes))
        return text;
    if (utf8Flag)
        return std::nullopt;
    return fromEucKr(bytes);
}

std::optional<QList<Entry>> sizedEntries(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kMinFileSize)
        return std::nullopt;
    const quint64 fileSize = quint64(st.st_size);
    const auto where = locate(fd, fileSize);
    if (!where || where->size > quint64(kMaxDirectory))
        return std::nullopt;
    const auto directory = readAt(fd, fileSize, where->offset, where->size);
    if (!directory)
        return std::nullopt;

    // Nothing is reserved from the stated count: a ZIP64 count may claim 2^64 entries. Each entry
    // needs 46 bytes of the directory already read, so a false count fails within its length.
    QList<Entry> entries;
    const qsizetype length = directory->size();
    qsizetype q = 0;
    for (quint64 k = 0; k < where->entries; ++k) {
        if (q + kHeaderSize > length || !signatureAt(*directory, q, kHeaderSignature))
            return std::nullopt;
        const bool utf8Flag = u16(*directory, q + 8) & 0x0800;
        const qsizetype n = u16(*directory, q + 28);
        const qsizetype e = u16(*directory, q + 30);
        const qsizetype c = u16(*directory, q + 32);
        if (q + kHeaderSize + n > length)
            return std::nullopt;
        auto name = decodeName(QByteArrayView(directory->constData() + q + kHeaderSize, n), utf8Flag);
        if (!name)
            return std::nullopt;
        const quint64 size = u32(*directory, q + 24);
        entries.append({std::move(*name), size == kAllBits32 ? std::nullopt : std::optional<quint64>(size)});
        q += kHeaderSize + n + e + c;
    }
    return entries;
}

std::optional<QList<Entry>> sizedEntries(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Checked before opening too: opening some devices already does something.
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int fd = SafeRead::openAt(AT_FDCWD, native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    auto entries = sizedEntries(fd);
    ::close(fd);
    return entries;
}

} // namespace tidora::ZipIndex
