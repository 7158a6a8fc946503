// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MoWriter.h"

#include <QtEndian>
#include <algorithm>

namespace tidora::test {

// Builds gettext .mo images in memory: seven 32-bit header words, a table of originals, a table of
// translations, then the strings, each closed by a NUL. A table row holds a length and an offset
// from the start of the file, so the layout is worked out before the strings are in place. moTexts
// turns its pairs into UTF-8 and goes through moBytes, while moSharedRows lays out its own image
// because its rows share offsets.
QByteArray moBytes(QList<MoEntry> entries, bool bigEndian, const QByteArray& header)
{
    entries.append({QByteArray(), header});
    // Readers may search the originals by bisection, so they must be in order; the empty msgid
    // sorts first.
    std::sort(entries.begin(), entries.end(),
              [](const MoEntry& a, const MoEntry& b) { return a.original < b.original; });
    const quint32 count = quint32(entries.size());
    const quint32 originals = 28;
    // A row takes 8 bytes: two entries plus the header make count 3, so translations start at 28 +
    // 24 = 52 and strings at 76.
    const quint32 translations = originals + count * 8;
    QByteArray strings;
    quint32 next = translations + count * 8;
    const auto put = [&](QByteArray& out, quint32 value) {
        char bytes[4];
        if (bigEndian)
            qToBigEndian(value, bytes);
        else
            qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    QByteArray originalRows;
    QByteArray translationRows;
    for (const MoEntry& e : entries) {
        put(originalRows, quint32(e.original.size()));
        put(originalRows, next);
        strings += e.original + '\0';
        // The row's length leaves out the closing NUL, but the next offset has to step over it.
        next += quint32(e.original.size()) + 1;
    }
    for (const MoEntry& e : entries) {
        put(translationRows, quint32(e.translation.size()));
        put(translationRows, next);
        strings += e.translation + '\0';
        next += quint32(e.translation.size()) + 1;
    }
    QByteArray out;
    put(out, 0x950412de);
    put(out, 0);
    put(out, count);
    put(out, originals);
    put(out, translations);
    put(out, 0);
    put(out, next);
    return out + originalRows + translationRows + strings;
}

QByteArray moTexts(const QList<std::pair<QString, QString>>& texts)
{
    QList<MoEntry> entries;
    for (const auto& [id, text] : texts)
        entries.append({id.toUtf8(), text.toUtf8()});
    return moBytes(entries);
}

QByteArray moSharedRows(quint32 rows, const QByteArray& original, const QByteArray& translation)
{
    const QByteArray header = "Content-Type: text/plain; charset=UTF-8\n";
    const quint32 count = rows + 1;
    const quint32 originals = 28;
    const quint32 translations = originals + count * 8;
    const quint32 emptyAt = translations + count * 8;
    const quint32 headerAt = emptyAt + 1;
    // With rows = 2 the empty original sits at 76, the 40-byte header text at 77 and `original` at
    // 118.
    const quint32 originalAt = headerAt + quint32(header.size()) + 1;
    const quint32 translationAt = originalAt + quint32(original.size()) + 1;
    QByteArray out;
    out.reserve(qsizetype(translationAt) + translation.size() + 1);
    const auto put = [&](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    for (quint32 word : {0x950412deu, 0u, count, originals, translations, 0u, 0u})
        put(word);
    put(0);
    put(emptyAt);
    for (quint32 i = 0; i < rows; ++i) {
        put(quint32(original.size()));
        put(originalAt);
    }
    put(quint32(header.size()));
    put(headerAt);
    for (quint32 i = 0; i < rows; ++i) {
        put(quint32(translation.size()));
        put(translationAt);
    }
    // This order has to match the offsets computed above.
    for (const QByteArray& text : {QByteArray(), header, original, translation})
        out.append(text).append('\0');
    return out;
}

} // namespace tidora::test
