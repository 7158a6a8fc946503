#include "LocTableCheck.h"

#include "LocSourceScan.h"

#include "core/AppLanguage.h"
#include "core/StringsTable.h"

#include <QSet>
#include <algorithm>
#include <set>

namespace tidora::test::LocTableCheck {

namespace {
// The % sequences of a text: positional placeholders by number, everything else as written.
struct Percents {
    std::set<int> numbers;
    QStringList other; // "%d", "%@", "%%", "%" at the end …
};

Percents percents(const QString& text)
{
    Percents p;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        qsizetype j = i + 1;
        int number = 0;
        while (j < text.size() && text.at(j).isDigit() && number < 1000)
            number = number * 10 + text.at(j++).digitValue();
        if (j > i + 1 && number >= 1 && text.mid(j, 2) == QLatin1String("$@")) {
            p.numbers.insert(number);
            i = j + 1;
            continue;
        }
        p.other << text.mid(i, 2);
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%'))
            ++i;
    }
    return p;
}

QString spell(const std::set<int>& numbers)
{
    if (numbers.empty())
        return QStringLiteral("none");
    QStringList out;
    for (int n : numbers)
        out << QStringLiteral("%%1$@").arg(n);
    return out.join(QLatin1Char(' '));
}

// A key as it is written between quotes in a strings table.
QString quoted(const QString& key)
{
    QString out = key;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Faults of one entry's translation against its key.
void checkTranslation(const QString& code, const StringsTable::Entry& e, QList<Problem>& out)
{
    const auto problem = [&](Fault fault, QString detail) {
        out.append({code, e.key, fault, std::move(detail), e.line});
    };
    if (e.value.isEmpty())
        return problem(Fault::empty, QStringLiteral("the translation is empty"));
    const Percents key = percents(e.key);
    const Percents value = percents(e.value);
    if (key.numbers != value.numbers)
        problem(Fault::placeholders,
                QStringLiteral("the key has %1, the translation has %2").arg(spell(key.numbers), spell(value.numbers)));
    QStringList stray = value.other;
    for (const QString& own : key.other)
        stray.removeOne(own);
    if (!stray.isEmpty())
        problem(Fault::strayPercent, QStringLiteral("%1 is not in the key").arg(stray.join(QLatin1Char(' '))));
    if (hasKorean(e.value))
        problem(Fault::korean, QStringLiteral("the translation still holds Korean text"));
}

struct FaultText {
    Fault fault;
    const char* heading;
};

// Report order and the instruction each group carries.
constexpr FaultText kFaultTexts[] = {
    {Fault::unreadable, "not a strings table; fix the line named"},
    {Fault::unknownLanguage, "no interface language has this code; remove the table or rename its folder"},
    {Fault::missing, "missing; add these lines and write each translation"},
    {Fault::empty, "empty translation; write the text"},
    {Fault::placeholders, "placeholders differ; keep exactly the key's %1$@, %2$@ … (any order)"},
    {Fault::strayPercent, "stray %; a % of its own breaks formatting"},
    {Fault::korean, "still Korean; translate the text"},
    {Fault::duplicate, "written twice; keep one line"},
    {Fault::stale, "no code uses these keys any more; remove their lines"},
};
} // namespace

QList<Problem> check(const QString& code, const QByteArray& data, const UsedKeys& used)
{
    QList<Problem> out;
    if (code == QLatin1String("ko") || !AppLanguages::fromCode(code) || code == QLatin1String("system"))
        out.append({code, {}, Fault::unknownLanguage, QStringLiteral("\"%1\" names no table to ship").arg(code)});
    int failedLine = 0;
    const auto entries = StringsTable::entries(data, &failedLine);
    if (!entries) {
        out.append(
            {code,
             {},
             Fault::unreadable,
             failedLine > 0
                 ? QStringLiteral("reading stops at line %1 (the fault is there or just before it)").arg(failedLine)
                 : QStringLiteral("the file is no UTF-8 or UTF-16 text"),
             failedLine});
        return out;
    }
    QHash<QString, int> firstLine;
    for (const StringsTable::Entry& e : *entries) {
        if (const auto seen = firstLine.constFind(e.key); seen != firstLine.constEnd()) {
            out.append(
                {code, e.key, Fault::duplicate, QStringLiteral("lines %1 and %2").arg(*seen).arg(e.line), e.line});
            continue;
        }
        firstLine.insert(e.key, e.line);
        if (!used.contains(e.key)) {
            out.append({code, e.key, Fault::stale, {}, e.line});
            continue;
        }
        checkTranslation(code, e, out);
    }
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        if (!firstLine.contains(it.key()))
            out.append({code, it.key(), Fault::missing, it.value()});
    return out;
}

QString report(const QList<Problem>& problems, const UsedKeys& used)
{
    QStringList tables;
    for (const Problem& p : problems)
        if (!tables.contains(p.table))
            tables << p.table;
    tables.sort();
    QString out;
    for (const QString& table : std::as_const(tables)) {
        const auto count =
            std::count_if(problems.begin(), problems.end(), [&](const Problem& p) { return p.table == table; });
        out += QStringLiteral("resources/translations/%1.lproj/Localizable.strings: %2 problem(s)\n")
                   .arg(table, QString::number(count));
        for (const FaultText& f : kFaultTexts) {
            QStringList lines;
            for (const Problem& p : problems) {
                if (p.table != table || p.fault != f.fault)
                    continue;
                if (p.fault == Fault::missing) {
                    lines << QStringLiteral("%1 = \"\"; /* %2 */").arg(quoted(p.key), used.value(p.key));
                    continue;
                }
                QString line = p.line > 0 ? QStringLiteral("line %1: ").arg(p.line) : QString();
                if (!p.key.isEmpty())
                    line += quoted(p.key);
                if (!p.detail.isEmpty())
                    line += (p.key.isEmpty() ? QString() : QStringLiteral(" — ")) + p.detail;
                lines << line;
            }
            if (lines.isEmpty())
                continue;
            out += QStringLiteral("  %1 (%2):\n").arg(QString::fromUtf8(f.heading), QString::number(lines.size()));
            for (const QString& line : std::as_const(lines))
                out += QStringLiteral("    ") + line + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace tidora::test::LocTableCheck
