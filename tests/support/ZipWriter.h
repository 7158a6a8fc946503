// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tidora::test {

/// One member of a ZIP archive written by `zipBytes`: stored uncompressed, with a real CRC, so
/// unzip and zipinfo read it as any other archive.
struct ZipEntry {
    /// Raw bytes as stored; a folder ends in "/".
    QByteArray name;
    QByteArray data;
    /// General-purpose bit 11: the name is UTF-8.
    bool utf8Flag = true;
    /// The 32-bit size fields hold all bits set and the sizes go into a ZIP64 extra field.
    bool sizeInZip64 = false;
    /// The member's comment in the central directory.
    QByteArray comment;

    static ZipEntry file(const QString& name, const QByteArray& data)
    {
        ZipEntry e;
        e.name = name.toUtf8();
        e.data = data;
        return e;
    }
    static ZipEntry folder(const QString& name) { return file(name, {}); }
};

struct ZipLayout {
    /// ZIP64 end records (and the classic end record's fields set to all bits); forced past 65,534
    /// entries.
    bool zip64 = false;
    /// The archive comment after the end record.
    QByteArray comment;
};

/// The bytes of an archive holding `entries` in order.
QByteArray zipBytes(const QList<ZipEntry>& entries, const ZipLayout& layout = {});
/// Writes `zipBytes` to `path`, parents made on demand.
bool writeZip(const QString& path, const QList<ZipEntry>& entries, const ZipLayout& layout = {});

/// The CRC-32 of ZIP (and zlib).
quint32 crc32(const QByteArray& data);

} // namespace tidora::test
