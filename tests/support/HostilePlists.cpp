// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HostilePlists.h"

#include <algorithm>

namespace tidora::test::HostilePlists {

namespace {
// Builds property lists in memory, as XML text or in the binary format, that are very deep, very
// wide, very large or full of shared references. The XML ones are joined as text behind a common
// head. The binary ones are encoded object by object and handed to binaryTable, which adds header,
// offsets and trailer. Objects refer to each other by their place in that list, so its order must
// match the indexes written into the references.
QByteArray bigEndian(quint64 value, int size)
{
    QByteArray out(size, '\0');
    // Fills from the last byte backwards. High bytes that do not fit are dropped: 0x1234 in one
    // byte becomes 0x34.
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
} // namespace

QByteArray binaryTable(const QList<QByteArray>& objects, int refSize)
{
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray& o : objects) {
        // The offset is taken before the object is appended, so it points at the object's marker;
        // the first is 8, just past the header.
        offsets += bigEndian(quint64(out.size()), 4);
        out += o;
    }
    const qsizetype table = out.size();
    out += offsets;
    // The trailer is 32 bytes: 6 zeros, the offset and reference sizes, then object count, top
    // object (0) and table position in 8 bytes each.
    QByteArray trailer(6, '\0');
    trailer += char(4);
    trailer += char(refSize);
    trailer += bigEndian(quint64(objects.size()), 8);
    trailer += bigEndian(0, 8);
    trailer += bigEndian(quint64(table), 8);
    return out + trailer;
}

QByteArray deepXml(int depth)
{
    return kXmlHead + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) + "</plist>";
}

// The closing tags in the comment are only text. For depth 3, a counter that reads them as tags
// goes 1, -2, 1 and never sees more than 1, while the real nesting is 4.
QByteArray deepXmlBehindComment(int depth)
{
    return kXmlHead + "<array><!-- " + QByteArray("</array>").repeated(depth) + " -->" +
           QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth + 1) + "</plist>";
}

QByteArray deepXmlBehindCdata(int depth)
{
    return kXmlHead + "<array><string><![CDATA[" + QByteArray("</array>").repeated(depth) + "]]></string>" +
           QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth + 1) + "</plist>";
}

QByteArray deepBinaryChain(int depth)
{
    // The highest index is depth - 1, so the reference size grows with the depth.
    const int refSize = depth < 0xFF ? 1 : depth < 0xFFFF ? 2 : 4;
    QList<QByteArray> objects;
    // Each array holds one item, the next object. Its count of 1 is written as a 16-byte integer.
    for (int i = 0; i < depth - 1; ++i)
        objects << QByteArray("\xAF\x14", 2) + bigEndian(1, 16) + bigEndian(quint64(i + 1), refSize);
    objects << QByteArray("\x10\x00", 2);
    return binaryTable(objects, refSize);
}

// Each level refers fanOut times to the same next object. With 3 levels and a fan-out of 10 the
// leaf is stored once but reached 1000 times. The fan-out must stay below 15 to fit the marker,
// and levels at 255 or less for one-byte references.
QByteArray sharedObjectBomb(int levels, int fanOut, int leafBytes)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects << QByteArray(1, char(0xA0 | fanOut)) + bigEndian(quint64(i + 1), 1).repeated(fanOut);
    objects << QByteArray("\x5F\x12", 2) + bigEndian(quint64(leafBytes), 4) + QByteArray(leafBytes, 'x');
    return binaryTable(objects, 1);
}

namespace {
// A binary string object of plain ASCII.
QByteArray asciiObject(const QByteArray& text)
{
    // The low half of the marker holds lengths up to 14; 15 announces a separate length.
    if (text.size() < 15)
        return QByteArray(1, char(0x50 | text.size())) + text;
    return QByteArray("\x5F\x12", 2) + bigEndian(quint64(text.size()), 4) + text;
}

QByteArray countedMarker(uchar type, quint64 count)
{
    if (count < 15)
        return QByteArray(1, char(type | count));
    return QByteArray(1, char(type | 0x0F)) + QByteArray("\x12", 1) + bigEndian(count, 4);
}

// Writes consecutive 4-byte indexes, so the table must be built with a reference size of 4.
QByteArray refs(quint64 first, quint64 count)
{
    QByteArray out;
    out.reserve(qsizetype(count * 4));
    for (quint64 i = 0; i < count; ++i)
        out += bigEndian(first + i, 4);
    return out;
}

// A binary dictionary on top: key i holds rest[i]. Object indexes: the dictionary 0, the keys 1 to n,
// then `rest` from n + 1 on, so an array in `rest` refers to its items by `n + 1 + place in rest`.
QByteArray binaryDict(const QList<QByteArray>& keys, const QList<QByteArray>& rest)
{
    const quint64 n = quint64(keys.size());
    // Only the first n entries of rest are values. With 3 keys they are objects 4 to 6, and extra
    // objects start at 7.
    QByteArray top = countedMarker(0xD0, n) + refs(1, n) + refs(n + 1, n);
    QList<QByteArray> objects{top};
    for (const QByteArray& k : keys)
        objects << asciiObject(k);
    objects << rest;
    return binaryTable(objects, 4);
}
} // namespace

QByteArray wideArray(int count, bool binary)
{
    if (!binary) {
        QByteArray out = kXmlHead + "<array>";
        // The tags and the "i" take 18 bytes, which leaves 6 digits per item before the buffer has
        // to grow.
        out.reserve(count * 24 + 64);
        for (int i = 0; i < count; ++i)
            out += "<string>i" + QByteArray::number(i) + "</string>";
        return out + "</array></plist>";
    }
    QList<QByteArray> objects{countedMarker(0xA0, quint64(count)) + refs(1, quint64(count))};
    objects.reserve(count + 1);
    for (int i = 0; i < count; ++i)
        objects << asciiObject("i" + QByteArray::number(i));
    return binaryTable(objects, 4);
}

QByteArray longPreferences(qint64 bytes)
{
    // Each position costs its integer (3 bytes), its offset and its reference.
    const int count = int(bytes / (3 + 4 + 4));
    // The array's items follow the dictionary, 3 keys and 3 values, so they start at index 7.
    QList<QByteArray> rest{QByteArray("\x09", 1), asciiObject("png"),
                           countedMarker(0xA0, quint64(count)) + refs(3 + 1 + 3, quint64(count))};
    for (int i = 0; i < count; ++i)
        rest << QByteArray("\x11", 1) + bigEndian(quint64(i % 65536), 2);
    return binaryDict({"show-thumbnail", "type", "window-positions"}, rest);
}

QByteArray largeInfoPlist(qint64 bytes)
{
    const int types = int(std::min<qint64>(150000, bytes / 50));
    QList<QByteArray> rest{asciiObject("com.example.Large"), asciiObject("Large"), QByteArray(),
                           countedMarker(0xA0, types) + refs(4 + 1 + 4, types)};
    for (int i = 0; i < types; ++i)
        rest << asciiObject("t" + QByteArray::number(i));
    // Adds up what is already there, allowing 8 bytes more per object for offset and reference.
    // The blob in the empty third slot then fills the rest, or stays empty if nothing is left.
    qint64 used = 0;
    for (const QByteArray& o : rest)
        used += o.size() + 8;
    const qint64 blob = std::max<qint64>(0, bytes - used - 200);
    rest[2] = QByteArray("\x4F\x13", 2) + bigEndian(quint64(blob), 8) + QByteArray(blob, '\x5A');
    return binaryDict({"CFBundleIdentifier", "CFBundleName", "Icon", "CFBundleDocumentTypes"}, rest);
}

QByteArray largeBackupInfo(qint64 bytes, bool binary)
{
    const int apps = int(std::min<qint64>(200000, bytes / 320));
    // Files reach their full 4 MiB from 64 MiB upwards. At that size there are 200000 applications
    // and 14 files in the binary form.
    const qint64 fileBytes = std::min<qint64>(4 << 20, bytes / 16);
    if (binary) {
        // The device, the applications, then the files' data, each a key and a blob.
        const int files = int(std::max<qint64>(1, (bytes - apps * 40) / fileBytes));
        QList<QByteArray> keys{"Device Name", "Installed Applications"};
        QList<QByteArray> rest{asciiObject("Ann's phone"), QByteArray()};
        for (int f = 0; f < files; ++f) {
            keys << "file" + QByteArray::number(f);
            rest << QByteArray("\x4F\x13", 2) + bigEndian(quint64(fileBytes), 8) + QByteArray(fileBytes, '\x41');
        }
        // This must be computed after the last file and before the first application is appended.
        // With 2 files there are 4 keys and 4 values, so the applications start at index 9.
        const quint64 firstApp = quint64(keys.size()) + 1 + quint64(rest.size());
        rest[1] = countedMarker(0xA0, apps) + refs(firstApp, apps);
        for (int i = 0; i < apps; ++i)
            rest << asciiObject("com.example.app" + QByteArray::number(i));
        return binaryDict(keys, rest);
    }
    QByteArray out = kXmlHead + "<dict><key>Device Name</key><string>Ann’s phone</string>"
                                "<key>Installed Applications</key><array>";
    for (int i = 0; i < apps; ++i)
        out += "<string>com.example.app" + QByteArray::number(i) + "</string>";
    out += "</array><key>iTunes Files</key><dict>";
    // Base64 lines of 68 characters, as the backup writes them.
    const QByteArray line = QByteArray(51, '\x41').toBase64() + '\n';
    // Both loops stop 1024 bytes early to leave room for the closing tags, so the last file may be
    // shorter than the others.
    for (int file = 0; out.size() < bytes - 1024; ++file) {
        out += "<key>file" + QByteArray::number(file) + "</key><data>\n";
        for (qint64 l = 0; l < fileBytes / 51 && out.size() < bytes - 1024; ++l)
            out += line;
        out += "</data>";
    }
    return out + "</dict></dict></plist>";
}

} // namespace tidora::test::HostilePlists
