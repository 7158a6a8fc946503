// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StringsTable.h"

#include <QStringDecoder>

namespace tidora::StringsTable {

namespace {
// Turns the bytes of a strings table into key and value pairs in two stages. `decode` settles the
// encoding and yields text; `Reader` then parses it with a single cursor that moves only forward.
// `entries` joins the two and reports where a failure happened, and `parse` folds its list into a
// hash. A failure at either stage gives nothing at all, never a partial table.
bool isBareChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u == '/' || u == ':' || u == '.' || u == '-';
}

// The digit's value, or -1 for any other character, which `readEscape` uses to find the end of a
// code. 'b' gives 98 - 97 + 10 = 11.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The old-style property-list dictionary that strings tables are: `key = value;` pairs, optionally
// wrapped in braces, `"key";` as shorthand for a key that translates to itself, C comments.
class Reader {
public:
    // One reader serves one `run`, since the cursor and line count are not reset.
    explicit Reader(QString text) : m_s(std::move(text)) {}

    std::optional<QList<Entry>> run()
    {
        if (!skipSpace())
            return std::nullopt;
        // Remembered because it decides how the table must end: a braced one needs its closing
        // brace, a bare one ends with the text.
        const bool braced = expect(QLatin1Char('{'));
        QList<Entry> table;
        for (;;) {
            if (!skipSpace())
                return std::nullopt;
            if (braced && expect(QLatin1Char('}'))) {
                // Only space and comments may follow the closing brace.
                if (!skipSpace() || m_i < m_s.size())
                    return std::nullopt;
                return table;
            }
            if (m_i >= m_s.size())
                return braced ? std::nullopt : std::optional(table);
            // Taken before the key is read, so an entry spread over several lines carries the line
            // its key starts on.
            const int line = lineAt(m_i);
            auto key = readString();
            if (!key || !skipSpace())
                return std::nullopt;
            if (expect(QLatin1Char(';'))) {
                table.append({*key, *key, line});
                continue;
            }
            if (!expect(QLatin1Char('=')) || !skipSpace())
                return std::nullopt;
            auto value = readString();
            if (!value || !skipSpace() || !expect(QLatin1Char(';')))
                return std::nullopt;
            table.append({*key, *value, line});
        }
    }

    /// Line of the reading position; meaningful after `run` failed.
    int line() { return lineAt(std::min(m_i, m_s.size())); }

private:
    // Moves past the character only on a match, so a caller can try one token and then another at
    // the same place.
    bool expect(QChar c)
    {
        if (m_i < m_s.size() && m_s.at(m_i) == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    // False on an unterminated comment.
    bool skipSpace()
    {
        // A slash that opens no comment is left in place and counts as success, as it may begin an
        // unquoted string.
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c.isSpace()) {
                ++m_i;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == QLatin1Char('*')) {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                if (end < 0)
                    return false;
                m_i = end + 2;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == QLatin1Char('/')) {
                const qsizetype end = m_s.indexOf(QLatin1Char('\n'), m_i);
                // A line comment may also end with the text, without a newline.
                m_i = end < 0 ? m_s.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }

    std::optional<QString> readString()
    {
        // An unquoted string runs until the first character outside the bare set. Slashes belong
        // to that set, so "a//b" is one string and not "a" with a comment after it.
        if (m_i < m_s.size() && isBareChar(m_s.at(m_i))) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && isBareChar(m_s.at(m_i)))
                ++m_i;
            return m_s.mid(start, m_i - start);
        }
        if (!expect(QLatin1Char('"')))
            return std::nullopt;
        QString out;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i++);
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            // A backslash as the last character has nothing to escape. `readEscape` relies on this
            // check, as it reads the next character without testing the range.
            if (m_i >= m_s.size())
                return std::nullopt;
            if (!readEscape(out))
                return std::nullopt;
        }
        return std::nullopt; // unterminated
    }

    // Appends what the escape stands for and leaves the cursor after it. The backslash has already
    // been taken.
    bool readEscape(QString& out)
    {
        const QChar e = m_s.at(m_i++);
        const char16_t u = e.unicode();
        if (u >= '0' && u <= '7') {
            // Up to three octal digits, so "\0005" is a NUL followed by "5".
            int n = u - '0';
            // For "\101" n goes 1, 8, 65, which is "A". Three digits reach at most 511, so the
            // value fits one UTF-16 unit.
            for (int k = 0;
                 k < 2 && m_i < m_s.size() && m_s.at(m_i) >= QLatin1Char('0') && m_s.at(m_i) <= QLatin1Char('7'); ++k)
                n = n * 8 + (m_s.at(m_i++).unicode() - '0');
            out += QChar(char16_t(n));
            return true;
        }
        switch (u) {
        case 'a':
            out += QChar(u'\a');
            return true;
        case 'b':
            out += QChar(u'\b');
            return true;
        case 'f':
            out += QChar(u'\f');
            return true;
        case 'n':
            out += QChar(u'\n');
            return true;
        case 'r':
            out += QChar(u'\r');
            return true;
        case 't':
            out += QChar(u'\t');
            return true;
        case 'v':
            out += QChar(u'\v');
            return true;
        case 'U':
        case 'u': {
            // One to four hex digits; none at all is no escape a table writer meant.
            int digits = 0;
            char16_t code = 0;
            while (digits < 4 && m_i < m_s.size() && hexValue(m_s.at(m_i)) >= 0) {
                code = char16_t(code << 4 | hexValue(m_s.at(m_i++)));
                ++digits;
            }
            if (digits == 0)
                return false;
            out += QChar(code);
            return true;
        }
        default:
            out += e;
            return true; // \" \\ \' and any other escaped character stand for themselves
        }
    }

    // Positions only move forward, so lines are counted once.
    int lineAt(qsizetype at)
    {
        for (; m_counted < at; ++m_counted)
            if (m_s.at(m_counted) == QLatin1Char('\n'))
                ++m_line;
        return m_line;
    }

    QString m_s;
    // `m_i` is the reading position. `m_counted` trails it and marks how far newlines have been
    // added to `m_line`.
    qsizetype m_i = 0;
    qsizetype m_counted = 0;
    int m_line = 1;
};

// UTF-16 with a byte-order mark, else UTF-8 (with or without one); nothing when the bytes are broken.
std::optional<QString> decode(const QByteArray& data)
{
    QByteArray bytes = data;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        bytes = bytes.mid(2);
        // UTF-16 units take two bytes each, so an odd count means a cut or damaged text.
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        QString s(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i) {
            const uchar a = uchar(bytes[2 * i]), b = uchar(bytes[2 * i + 1]);
            // The bytes 41 00 give 0x0041 when the low byte comes first; in the other order the
            // same character is 00 41.
            s[i] = QChar(char16_t(le ? (a | b << 8) : (a << 8 | b)));
        }
        return s;
    }
    // The mark is dropped here, or it would stand before the first key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
} // namespace

// `failedLine` is written only on failure, so a caller must not read it after a success.
std::optional<QList<Entry>> entries(const QByteArray& data, int* failedLine)
{
    const auto text = decode(data);
    if (!text) {
        if (failedLine)
            *failedLine = 0;
        return std::nullopt;
    }
    Reader reader(*text);
    auto list = reader.run();
    if (!list && failedLine)
        *failedLine = reader.line();
    return list;
}

std::optional<QHash<QString, QString>> parse(const QByteArray& data)
{
    const auto list = entries(data);
    if (!list)
        return std::nullopt;
    QHash<QString, QString> table;
    table.reserve(list->size());
    // The list is in file order, so inserting a repeated key replaces the earlier value with the
    // later one.
    for (const Entry& e : *list)
        table.insert(e.key, e.value);
    return table;
}

} // namespace tidora::StringsTable
