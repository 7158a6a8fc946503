#include "core/Localization.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

using namespace tidora;

// Every literal text handed to L(...) in the sources, so a table can be checked for what it lacks.
namespace {
struct ScanResult {
    QStringList keys;      // in order of appearance, with repeats
    QStringList malformed; // "file:line: reason"
};

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

void skipSpace(const QString& s, qsizetype& i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
}

// A C++ string literal starting at s[i] == '"'; advances past it. Nothing when it is not one we can read.
std::optional<QString> readLiteral(const QString& s, qsizetype& i)
{
    QString out;
    ++i;
    while (i < s.size()) {
        const QChar c = s.at(i++);
        if (c == QLatin1Char('"'))
            return out;
        if (c == QLatin1Char('\n'))
            return std::nullopt;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (i >= s.size())
            return std::nullopt;
        switch (s.at(i++).unicode()) {
        case '"':
            out += QLatin1Char('"');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        case '\'':
            out += QLatin1Char('\'');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Adjacent literals join, as the compiler joins them.
std::optional<QString> readLiterals(const QString& s, qsizetype& i)
{
    QString joined;
    bool any = false;
    for (;;) {
        skipSpace(s, i);
        if (i + 1 < s.size() && s.at(i) == QLatin1Char('u') && s.at(i + 1) == QLatin1Char('"'))
            ++i;
        if (i >= s.size() || s.at(i) != QLatin1Char('"'))
            return any ? std::optional(joined) : std::nullopt;
        auto part = readLiteral(s, i);
        if (!part)
            return std::nullopt;
        joined += *part;
        any = true;
    }
}

void scanText(const QString& text, const QString& where, ScanResult& result)
{
    const QString literalMacro = QStringLiteral("QStringLiteral(");
    for (qsizetype at = text.indexOf(QLatin1String("L(")); at >= 0; at = text.indexOf(QLatin1String("L("), at + 2)) {
        if (at > 0 && isIdentChar(text.at(at - 1)))
            continue;
        qsizetype i = at + 2;
        skipSpace(text, i);
        const auto line = [&] {
            QString l = where;
            l += QLatin1Char(':');
            l += QString::number(text.left(at).count(u'\n') + 1);
            return l;
        };
        bool wrapped = false;
        if (text.mid(i, literalMacro.size()) == literalMacro) {
            i += literalMacro.size();
            wrapped = true;
        } else if (i >= text.size() || (text.at(i) != QLatin1Char('"') && text.mid(i, 2) != QLatin1String("u\""))) {
            continue; // a key held in a variable: not a literal to check
        }
        auto key = readLiterals(text, i);
        skipSpace(text, i);
        if (!key) {
            result.malformed << line() + QStringLiteral(": unreadable literal");
            continue;
        }
        if (wrapped) {
            if (i >= text.size() || text.at(i) != QLatin1Char(')')) {
                result.malformed << line() + QStringLiteral(": QStringLiteral not closed after its text");
                continue;
            }
            ++i;
            skipSpace(text, i);
        }
        if (i >= text.size() || (text.at(i) != QLatin1Char(')') && text.at(i) != QLatin1Char(','))) {
            result.malformed << line() + QStringLiteral(": literal not followed by ) or ,");
            continue;
        }
        if (key->isEmpty()) {
            result.malformed << line() + QStringLiteral(": empty key");
            continue;
        }
        result.keys << *key;
    }
}

ScanResult scanSources(const QString& root)
{
    ScanResult result;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            scanText(QString::fromUtf8(f.readAll()), path.mid(root.size() + 1), result);
    }
    return result;
}
} // namespace

TEST(LocKeys, ScannerReadsLiteralForms)
{
    const struct {
        const char* source;
        QStringList keys;
        int malformed;
    } cases[] = {
        {R"(L("캐시"))", {"캐시"}, 0},
        {R"(L(QStringLiteral("앱")))", {"앱"}, 0},
        {R"(L( "%1$@ 외 %2$@개", a, b))", {"%1$@ 외 %2$@개"}, 0},
        {R"(L("따옴표 \"q\"" "이어짐"))", {"따옴표 \"q\"이어짐"}, 0},
        {R"(x = tidora::L("a");)", {"a"}, 0},
        {R"(URL("x"); CALL("y"))", {}, 0},             // other functions ending in L
        {R"(L(key); L(QString::fromUtf8(t)))", {}, 0}, // keys in variables are not literals
        {"L(\"never closed)\n", {}, 1},
        {R"(L("bad \q escape"))", {}, 1},
        {R"(L("a" + b))", {}, 1},
        {R"(L(""))", {}, 1},
    };
    for (const auto& c : cases) {
        ScanResult r;
        scanText(QString::fromUtf8(c.source), QStringLiteral("t.cpp"), r);
        EXPECT_EQ(r.keys, c.keys) << c.source;
        EXPECT_EQ(r.malformed.size(), c.malformed) << c.source << " " << r.malformed.join(u';').toStdString();
    }
}

// Lists the texts the English table lacks, for whoever writes the translations; only a broken scan fails.
TEST(LocKeys, EveryLiteralKeyIsListedAgainstTheEnglishTable)
{
    const ScanResult scan = scanSources(QStringLiteral(TIDORA_SOURCE_DIR "/src"));
    EXPECT_TRUE(scan.malformed.isEmpty()) << scan.malformed.join(u'\n').toStdString();
    ASSERT_FALSE(scan.keys.isEmpty()) << "the scanner found no L(...) texts at all";

    const QHash<QString, QString> english = LocTables::load(QStringLiteral("en"));
    std::set<QString> missing;
    for (const QString& key : scan.keys)
        if (english.value(key).isEmpty())
            missing.insert(key);
    const std::set<QString> unique(scan.keys.begin(), scan.keys.end());
    std::cout << "L(...) texts in the sources: " << unique.size() << ", without English: " << missing.size() << "\n";
    for (const QString& key : missing)
        std::cout << "  missing in en: \"" << key.toStdString() << "\"\n";
}
