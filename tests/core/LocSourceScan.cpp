// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocSourceScan.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace tidora::test {

namespace {
// Letters of any script count, as do digits. run() relies on this to read a name in one piece and
// must therefore test for a leading digit first.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Goes once through one source text. The reading methods share the position m_i: each starts there
// and leaves it after what it took, and run() carries on from that point. It is no parser; it
// knows just enough of C++ to tell code from comments and literals, and adds what it finds to the
// caller's SourceKeys. An object serves for one run, as the position is not set back at the end.
class Scanner {
public:
    Scanner(const QString& text, const QString& file, SourceKeys& into) : m_s(text), m_file(file), m_into(into)
    {
        // Names declared as counts ("const Count moved(…)") stand for counts where they are passed.
        static const QRegularExpression declared(QStringLiteral("\\bCount\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*[({=]"));
        for (auto it = declared.globalMatch(m_s); it.hasNext();)
            m_countNames.insert(it.next().captured(1));
        // Offsets where lines begin, in rising order, which the binary search in where() needs.
        // The first line has no newline before it, hence the 0.
        m_lineStarts.push_back(0);
        for (qsizetype i = 0; i < m_s.size(); ++i)
            if (m_s.at(i) == QLatin1Char('\n'))
                m_lineStarts.push_back(i + 1);
    }

    void run()
    {
        while (m_i < m_s.size()) {
            // The order of these tests matters. Comments come first, so that a quote or an L(...)
            // inside them is passed over, and digits come before names, because isIdentChar
            // accepts digits too.
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char('/') && next(1) == QLatin1Char('/')) {
                const qsizetype end = m_s.indexOf(QLatin1Char('\n'), m_i);
                // Stops on the newline, not after it. A comment that is never closed, in the
                // branch below, takes the rest of the text.
                m_i = end < 0 ? m_s.size() : end;
            } else if (c == QLatin1Char('/') && next(1) == QLatin1Char('*')) {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                m_i = end < 0 ? m_s.size() : end + 2;
            } else if (c == QLatin1Char('"')) {
                otherLiterals();
            } else if (c == QLatin1Char('\'')) {
                skipCharLiteral();
            } else if (c.isDigit()) {
                // A number, digit separators included (1'000 is no character literal).
                while (m_i < m_s.size() && (isIdentChar(m_s.at(m_i)) || m_s.at(m_i) == QLatin1Char('.') ||
                                            m_s.at(m_i) == QLatin1Char('\'')))
                    ++m_i;
            } else if (isIdentChar(c)) {
                word();
            } else {
                ++m_i;
            }
        }
    }

private:
    // Past the end this is a null character, which equals none of those it is compared with, so
    // callers need no range check.
    QChar next(qsizetype ahead) const { return m_i + ahead < m_s.size() ? m_s.at(m_i + ahead) : QChar(); }

    QString where(qsizetype at) const
    {
        // The number of line starts at or before the offset is the line number, counted from 1.
        // With starts 0, 5 and 9, offset 5 gives 2 and offset 4 gives 1.
        const auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), at) - m_lineStarts.begin();
        return m_file + QLatin1Char(':') + QString::number(line);
    }

    void skipSpace()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }

    void skipCharLiteral()
    {
        ++m_i;
        // A backslash takes the next character with it, so '\'' does not end early. The line's end
        // stops the reading as well. Near the end of the text m_i can land beyond its size, so
        // loops must test with "less than", not for equality.
        while (m_i < m_s.size() && m_s.at(m_i) != QLatin1Char('\'') && m_s.at(m_i) != QLatin1Char('\n'))
            m_i += m_s.at(m_i) == QLatin1Char('\\') ? 2 : 1;
        ++m_i;
    }

    // An encoding prefix (u8, u, U, L) directly before a quote.
    bool atPrefixedQuote() const
    {
        for (const char* prefix : {"u8\"", "u\"", "U\"", "L\""})
            if (m_s.mid(m_i, qsizetype(qstrlen(prefix))) == QLatin1String(prefix))
                return true;
        return false;
    }

    // One ordinary literal at m_i (prefix allowed). Strict reading accepts only the escapes a key
    // may hold and fails on anything else; lenient reading keeps unknown escapes as written.
    std::optional<QString> literal(bool strict)
    {
        while (m_i < m_s.size() && m_s.at(m_i) != QLatin1Char('"'))
            ++m_i; // the prefix
        ++m_i;
        QString out;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i++);
            if (c == QLatin1Char('"'))
                return out;
            // An ordinary literal cannot run over a line's end, so this one was never closed.
            if (c == QLatin1Char('\n'))
                return std::nullopt;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (m_i >= m_s.size())
                return std::nullopt;
            const QChar e = m_s.at(m_i++);
            switch (e.unicode()) {
            case '"':
            case '\\':
            case '\'':
                out += e;
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            default:
                if (strict)
                    return std::nullopt;
                out += QLatin1Char('\\');
                out += e;
            }
        }
        return std::nullopt;
    }

    // Adjacent literals join, as the compiler joins them.
    std::optional<QString> literals(bool strict)
    {
        QString joined;
        for (;;) {
            auto part = literal(strict);
            if (!part)
                return std::nullopt;
            joined += *part;
            // The place just after the closing quote. Space is skipped only to look for a further
            // part; when none follows, the position goes back here. Nothing but space may stand
            // between the parts.
            const qsizetype after = m_i;
            skipSpace();
            if (m_i >= m_s.size() || (m_s.at(m_i) != QLatin1Char('"') && !atPrefixedQuote())) {
                m_i = after;
                return joined;
            }
        }
    }

    void otherLiterals()
    {
        const qsizetype start = m_i;
        const auto text = literals(false);
        if (!text) {
            // After a literal that cannot be read, scanning resumes at the end of the line it
            // started on, even if a later part was the one that failed. That is always beyond the
            // start, so the scan moves on.
            const qsizetype end = m_s.indexOf(QLatin1Char('\n'), start);
            m_i = end < 0 ? m_s.size() : end;
            return;
        }
        if (hasKorean(*text))
            m_into.korean.append({*text, where(start)});
    }

    void rawLiteral()
    {
        // Called with m_i on the quote after the R. What stands between that quote and the bracket
        // is the delimiter: for R"x(...)x" it is "x", and the text ends only at )x", so quotes and
        // brackets inside do no harm. Escapes are kept as written.
        const qsizetype start = m_i;
        const qsizetype open = m_s.indexOf(QLatin1Char('('), m_i);
        if (open < 0) {
            m_i = m_s.size();
            return;
        }
        const QString delimiter = m_s.mid(m_i + 1, open - m_i - 1);
        const QString close = QLatin1Char(')') + delimiter + QLatin1Char('"');
        const qsizetype end = m_s.indexOf(close, open + 1);
        m_i = end < 0 ? m_s.size() : end + close.size();
        const QString text = m_s.mid(open + 1, (end < 0 ? m_s.size() : end) - open - 1);
        if (hasKorean(text))
            m_into.korean.append({text, where(start)});
    }

    void word()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isIdentChar(m_s.at(m_i)))
            ++m_i;
        // The name is compared whole, which is why URL( or CALL( is not taken for L(.
        const QString w = m_s.mid(start, m_i - start);
        const QChar after = m_i < m_s.size() ? m_s.at(m_i) : QChar();
        static const QStringList prefixes{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                          QStringLiteral("L")};
        // L has two meanings, told apart by what follows it. Directly before a quote it is an
        // encoding prefix, and these branches take it; only then is it tried as the function's
        // name.
        if (after == QLatin1Char('"') && w.endsWith(QLatin1Char('R')) &&
            (w.size() == 1 || prefixes.contains(w.chopped(1)))) {
            rawLiteral();
        } else if (after == QLatin1Char('"') && prefixes.contains(w)) {
            // Back to the prefix, so that the place noted is where the literal begins. literal()
            // steps over the prefix by itself.
            m_i = start;
            otherLiterals();
        } else if (after == QLatin1Char('\'') && prefixes.contains(w)) {
            skipCharLiteral();
        } else if (w == QLatin1String("L") || w == QLatin1String("Lt")) {
            call(start);
        }
    }

    // After the name L: a call whose first argument is a literal names a key.
    void call(qsizetype nameAt)
    {
        // The early returns leave m_i where reading stopped, and the main loop goes on from there.
        // A raw string as first argument also returns early and is then read as an ordinary text,
        // not as a key.
        skipSpace();
        if (m_i >= m_s.size() || m_s.at(m_i) != QLatin1Char('('))
            return;
        ++m_i;
        skipSpace();
        const QString wrapper = QStringLiteral("QStringLiteral(");
        const bool wrapped = m_s.mid(m_i, wrapper.size()) == wrapper;
        if (wrapped) {
            m_i += wrapper.size();
            skipSpace();
        }
        if (m_i >= m_s.size() || (m_s.at(m_i) != QLatin1Char('"') && !atPrefixedQuote()))
            return; // a key held in a variable: its texts are found where they are written
        const qsizetype keyAt = m_i;
        const auto key = literals(true);
        const auto malformed = [&](const char* reason) {
            m_into.malformed << where(nameAt) + QStringLiteral(": ") + QLatin1String(reason);
        };
        if (!key) {
            malformed("unreadable literal (only \\\" \\\\ \\' \\n \\t escapes belong in a key)");
            // Reads the same literal again in the lenient way. This moves the position past it,
            // and its Korean text, if it can be read at all, still lands in the other list.
            m_i = keyAt;
            otherLiterals();
            return;
        }
        skipSpace();
        if (wrapped) {
            if (m_i >= m_s.size() || m_s.at(m_i) != QLatin1Char(')'))
                return malformed("QStringLiteral not closed after its text");
            ++m_i;
            skipSpace();
        }
        // Refuses a key put together at run time: in L("a" + b) the plus sign follows, and "a"
        // alone would be the wrong key.
        if (m_i >= m_s.size() || (m_s.at(m_i) != QLatin1Char(')') && m_s.at(m_i) != QLatin1Char(',')))
            return malformed("literal not followed by ) or ,");
        if (key->isEmpty())
            return malformed("empty key");
        // countArguments() expects m_i on the comma or bracket that was just checked, so nothing
        // may move it in between.
        m_into.lookedUp.append({*key, where(nameAt), countArguments()});
    }

    // The values after the key (at m_i, on "," or ")") that are counts; nested calls are left for the
    // main loop, so the reading position comes back where it was.
    QList<int> countArguments()
    {
        const qsizetype start = m_i;
        QStringList args;
        QString current;
        int depth = 0;
        bool done = m_s.at(m_i) == QLatin1Char(')');
        ++m_i;
        while (!done && m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            // A literal is copied as one piece of source, so a comma or bracket inside it neither
            // splits the values nor changes the depth.
            if (c == QLatin1Char('"') || atPrefixedQuote()) {
                const qsizetype at = m_i;
                if (!literals(false))
                    break;
                current += m_s.mid(at, m_i - at);
                continue;
            }
            if (c == QLatin1Char('\'')) {
                skipCharLiteral();
                continue;
            }
            if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
                ++depth;
            if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
                if (depth == 0) {
                    done = true;
                    break;
                }
                --depth;
            }
            // Only a comma outside all brackets parts two values; f(a, b) stays one.
            if (c == QLatin1Char(',') && depth == 0) {
                args << current.trimmed();
                current.clear();
            } else {
                current += c;
            }
            ++m_i;
        }
        // The last value has no comma after it and is added here. If the call was cut short, the
        // unfinished value is dropped.
        if (done && !current.trimmed().isEmpty())
            args << current.trimmed();
        m_i = start;
        QList<int> counts;
        // Tied to the start of the value: tidora::Count(list.size() - 2) matches, while an
        // expression with Count further in does not. In a call with the values "names" and that
        // one, the second has index 1 and gives 2.
        static const QRegularExpression wrapped(QStringLiteral("^(tidora::)?Count\\s*[({]"));
        for (qsizetype n = 0; n < args.size(); ++n)
            if (wrapped.match(args.at(n)).hasMatch() || m_countNames.contains(args.at(n)))
                counts << int(n) + 1;
        return counts;
    }

    // A reference, not a copy: the text must live as long as the scanner does.
    const QString& m_s;
    const QString m_file;
    SourceKeys& m_into;
    std::vector<qsizetype> m_lineStarts;
    // Gathered over the whole text before reading starts, without regard to scopes, so the place
    // of the declaration makes no difference.
    QSet<QString> m_countNames;
    qsizetype m_i = 0;
};
} // namespace

bool hasKorean(const QString& text)
{
    // One such character is enough, even in the middle of other text.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Hangul; });
}

void scanSource(const QString& text, const QString& file, SourceKeys& into)
{
    Scanner(text, file, into).run();
}

SourceKeys scanSources(const QString& root, const QString& prefix)
{
    SourceKeys keys;
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort(); // the first place a key is used is the same on every machine
    for (const QString& path : std::as_const(files)) {
        QFile f(path);
        // The path keeps its slash when the root is cut off: with root "/r/src" and prefix "src",
        // "/r/src/app/A.cpp" becomes "src/app/A.cpp". The root must therefore come without a slash
        // at its end.
        if (f.open(QIODevice::ReadOnly))
            scanSource(QString::fromUtf8(f.readAll()), prefix + path.mid(root.size()), keys);
    }
    return keys;
}

} // namespace tidora::test
