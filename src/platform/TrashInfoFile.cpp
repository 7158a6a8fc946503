// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrashInfoFile.h"

namespace tidora::TrashInfoFile {

namespace {
// Writes and reads the text of one trash record. text builds it with encodePath, and parse takes
// it apart with decodePath, so the bytes of a path survive the round trip: a line break or percent
// sign in a name is escaped on the way out and cannot end the Path line early. Nothing is shared
// between calls.
bool keptAsIs(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~' || c == '/';
}

// The -1 for a non-digit lets decodePath tell a malformed escape from the digit 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

QByteArray encodePath(const QByteArray& raw)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(raw.size() * 3);
    for (const char ch : raw) {
        // Unsigned, so the shift below stays within the table: byte 0xED gives 14 and 13, hence
        // "%ED".
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    return out;
}

QByteArray decodePath(const QByteArray& encoded)
{
    QByteArray out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // An escape needs two bytes after the percent sign; a "%4" that ends the text is copied as
        // it stands.
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const int hi = hexValue(encoded[i + 1]);
            const int lo = hexValue(encoded[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.append(encoded[i]);
    }
    return out;
}

QByteArray text(const QByteArray& path, const QDateTime& deleted)
{
    return "[Trash Info]\nPath=" + encodePath(path) +
           "\nDeletionDate=" + deleted.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
}

std::optional<Record> parse(const QByteArray& text)
{
    bool inGroup = false;
    std::optional<QByteArray> path;
    QDateTime deleted;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        if (!inGroup)
            continue;
        // The first Path wins, while a DeletionDate that does not parse leaves room for a later
        // one.
        if (line.startsWith("Path=") && !path)
            path = decodePath(line.mid(5));
        else if (line.startsWith("DeletionDate=") && !deleted.isValid())
            deleted = QDateTime::fromString(QString::fromLatin1(line.mid(13)), Qt::ISODate);
    }
    // Only the path is required: without a readable date the record is still returned, with an
    // invalid deleted.
    if (!path || path->isEmpty())
        return std::nullopt;
    return Record{*path, deleted};
}

} // namespace tidora::TrashInfoFile
