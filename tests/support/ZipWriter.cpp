// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

namespace tidora::test {

namespace {

constexpr quint32 kAllBits = 0xFFFFFFFFu;
constexpr quint16 kDosTime = 0x6000; // 12:00
constexpr quint16 kDosDate = 0x5821; // 2024-01-01

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint64 v)
{
    put16(out, quint32(v & 0xFFFF));
    put16(out, quint32((v >> 16) & 0xFFFF));
}

void put64(QByteArray& out, quint64 v)
{
    put32(out, v & kAllBits);
    put32(out, v >> 32);
}

QByteArray zip64Extra(const ZipEntry& e)
{
    QByteArray extra;
    put16(extra, 0x0001);
    put16(extra, 16);
    put64(extra, quint64(e.data.size())); // uncompressed
    put64(extra, quint64(e.data.size())); // compressed (stored)
    return extra;
}

} // namespace

quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = kAllBits;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ kAllBits;
}

QByteArray zipBytes(const QList<ZipEntry>& entries, const ZipLayout& layout)
{
    QByteArray out;
    QByteArray directory;
    for (const ZipEntry& e : entries) {
        const quint64 offset = quint64(out.size());
        const bool folder = e.name.endsWith('/');
        const quint32 flags = e.utf8Flag ? 0x0800 : 0;
        const quint32 crc = crc32(e.data);
        const quint64 size = e.sizeInZip64 ? kAllBits : quint64(e.data.size());
        const quint32 needed = e.sizeInZip64 || layout.zip64 ? 45 : 20;

        const QByteArray extra = e.sizeInZip64 ? zip64Extra(e) : QByteArray();
        out.append("PK\x03\x04", 4);
        put16(out, needed);
        put16(out, flags);
        put16(out, 0); // stored
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, quint32(e.name.size()));
        put16(out, quint32(extra.size()));
        out.append(e.name);
        out.append(extra);
        out.append(e.data);

        directory.append("PK\x01\x02", 4);
        put16(directory, 0x031E); // made by Unix, 3.0
        put16(directory, needed);
        put16(directory, flags);
        put16(directory, 0);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, quint32(e.name.size()));
        put16(directory, quint32(extra.size()));
        put16(directory, quint32(e.comment.size()));
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, quint64(folder ? 040755 : 0100644) << 16 | (folder ? 0x10 : 0));
        put32(directory, offset);
        directory.append(e.name);
        directory.append(extra);
        directory.append(e.comment);
    }

    const quint64 directoryOffset = quint64(out.size());
    const quint64 count = quint64(entries.size());
    out.append(directory);
    const bool zip64 = layout.zip64 || count >= 0xFFFF;
    if (zip64) {
        const quint64 recordOffset = quint64(out.size());
        out.append("PK\x06\x06", 4);
        put64(out, 44); // the record's size after this field
        put16(out, 0x031E);
        put16(out, 45);
        put32(out, 0); // this disk
        put32(out, 0); // disk of the directory
        put64(out, count);
        put64(out, count);
        put64(out, quint64(directory.size()));
        put64(out, directoryOffset);
        out.append("PK\x06\x07", 4);
        put32(out, 0);
        put64(out, recordOffset);
        put32(out, 1);
    }
    out.append("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? 0xFFFF : quint32(count));
    put16(out, zip64 ? 0xFFFF : quint32(count));
    put32(out, zip64 ? kAllBits : quint64(directory.size()));
    put32(out, zip64 ? kAllBits : directoryOffset);
    put16(out, quint32(layout.comment.size()));
    out.append(layout.comment);
    return out;
}

bool writeZip(const QString& path, const QList<ZipEntry>& entries, const ZipLayout& layout)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    const QByteArray bytes = zipBytes(entries, layout);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace tidora::test
