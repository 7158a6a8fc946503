// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocTableCheck.h"

#include "LocSourceScan.h"

#include "core/AppLanguage.h"
#include "core/StringsTable.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <set>
#include <unicode/messagepattern.h>
#include <unicode/plurrule.h>

namespace tidora::test::LocTableCheck {

namespace {
// The % sequences of a text: positional placeholders by number, everything else as written.
struct Percents {
    // A set, so a translation may change the order of the placeholders or repeat one without
    // differing from its key.
    std::set<int> numbers;
    // A list, so repeats count: each sequence in the key excuses one in the translation.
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
        // The bound keeps a long run of digits from overflowing the number. Reading stops once it
        // reaches 1000, and what is left then fails the test for "$@".
        while (j < text.size() && text.at(j).isDigit() && number < 1000)
            number = number * 10 + text.at(j++).digitValue();
        if (j > i + 1 && number >= 1 && text.mid(j, 2) == QLatin1String("$@")) {
            p.numbers.insert(number);
            // On the "@"; the loop's own step then moves past it. For "%1$@" at 0, j is 2 and i
            // becomes 3.
            i = j + 1;
            continue;
        }
        // Takes the sign and the character after it, or the sign alone at the end of the text.
        // "%0$@" lands here too, as placeholders start at 1.
        p.other << text.mid(i, 2);
        // Steps over the second sign of "%%", or it would be read again as the start of another
        // sequence.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%'))
            ++i;
    }
    return p;
}

// The plural blocks of a translation: value number → the forms it writes ("=0" kept as written).
struct Plurals {
    // Turns false only when the text mentions a plural and ICU cannot parse it.
    bool readable = true;
    QMap<int, QStringList> blocks;
};

Plurals plurals(const QString& text)
{
    Plurals out;
    // Text without the word never reaches ICU, so a plain translation may hold braces and quotes
    // that the message syntax would refuse.
    if (!text.contains(QLatin1String("plural")))
        return out;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    icu::MessagePattern pattern(icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size())),
                                &where, status);
    if (U_FAILURE(status)) {
        out.readable = false;
        return out;
    }
    const icu::UnicodeString& source = pattern.getPatternString();
    const auto partText = [&](const icu::MessagePattern::Part& part) {
        const icu::UnicodeString sub = source.tempSubString(part.getIndex(), part.getLength());
        // Makes a copy, so the result does not depend on the temporary piece of the pattern.
        return QString(reinterpret_cast<const QChar*>(sub.getBuffer()), sub.length());
    };
    for (int32_t i = 0; i < pattern.countParts(); ++i) {
        const icu::MessagePattern::Part& part = pattern.getPart(i);
        if (part.getType() != UMSGPAT_PART_TYPE_ARG_START || part.getArgType() != UMSGPAT_ARG_TYPE_PLURAL)
            continue;
        const icu::MessagePattern::Part& name = pattern.getPart(i + 1);
        // The part after an argument's start is its number or its name. A block on a name gets -1,
        // which no key has as a placeholder, and so shows up as a fault.
        const int number = name.getType() == UMSGPAT_PART_TYPE_ARG_NUMBER ? name.getValue() : -1;
        QStringList& forms = out.blocks[number];
        const int32_t limit = pattern.getLimitPartIndex(i);
        for (int32_t j = i + 1; j < limit; ++j) {
            const icu::MessagePattern::Part& p = pattern.getPart(j);
            if (p.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR)
                forms << partText(p);
            // Jumps over the message of a form. Selectors of a block nested in it belong to that
            // block, which the outer loop reaches on its own.
            if (p.getType() == UMSGPAT_PART_TYPE_MSG_START)
                j = pattern.getLimitPartIndex(j);
        }
    }
    return out;
}

QString spell(const std::set<int>& numbers)
{
    if (numbers.empty())
        return QStringLiteral("none");
    QStringList out;
    // In this pattern arg() replaces "%1" and leaves the sign before it alone, so 2 gives "%2$@".
    for (int n : numbers)
        out << QStringLiteral("%%1$@").arg(n);
    return out.join(QLatin1Char(' '));
}

// A key as it is written between quotes in a strings table.
QString quoted(const QString& key)
{
    QString out = key;
    // Backslashes go first; done later, this would double the ones that the other replacements put
    // in.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// True when the count stands apart from every word, so nothing agrees with it: the text holds
// no letter ("%1$@"), or the count stands in brackets after what it counts ("Plug-ins (%1$@)"). A
// label's value ("Files: %1$@") is no way round the plural forms: the language has them for the noun.
bool standsApart(const QString& text, int count)
{
    QString rest = text;
    // Takes out every placeholder, not just this count's, so that "%1$@ / %2$@" is seen to have no
    // words.
    rest.remove(QRegularExpression(QStringLiteral("%\\d+\\$@")));
    if (std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); }))
        return true;
    const QString placeholder = QStringLiteral("%%1$@").arg(count);
    // The brackets must enclose the placeholder alone. The second test is for the full-width pair.
    return text.contains(QLatin1Char('(') + placeholder + QLatin1Char(')')) ||
           text.contains(QChar(0xFF08) + placeholder + QChar(0xFF09));
}

// A count text's plural blocks against the language's forms: each count has one (unless the language
// has a single form, or the text has no words to inflect), with every form and no foreign one.
void checkPlurals(const QString& code, const StringsTable::Entry& e, const Plurals& found, const QList<int>& counts,
                  QList<Problem>& out)
{
    const auto problem = [&](QString detail) { out.append({code, e.key, Fault::plural, std::move(detail), e.line}); };
    // Ends here because nothing is known about the blocks of an unreadable text; going on would
    // report forms as absent that may well be written.
    if (!found.readable)
        return problem(QStringLiteral("the plural block cannot be read (braces or quotes)"));
    const QStringList forms = pluralForms(code);
    for (auto it = found.blocks.cbegin(); it != found.blocks.cend(); ++it) {
        if (!counts.contains(it.key())) {
            problem(QStringLiteral("a plural block on %1 is no count").arg(it.key()));
            continue;
        }
        QStringList lacking;
        for (const QString& form : forms)
            if (!it.value().contains(form))
                lacking << form;
        QStringList foreign;
        // A form such as "=0" names an exact number, not a plural category, so it is allowed in
        // every language.
        for (const QString& form : it.value())
            if (!form.startsWith(QLatin1Char('=')) && !forms.contains(form))
                foreign << form;
        if (!lacking.isEmpty())
            problem(QStringLiteral("the block on %1 lacks %2").arg(it.key()).arg(lacking.join(QLatin1Char(' '))));
        if (!foreign.isEmpty())
            problem(QStringLiteral("the block on %1 has %2, which %3 does not use")
                        .arg(it.key())
                        .arg(foreign.join(QLatin1Char(' ')), code));
    }
    // With one form there is nothing to choose, so a count may stand without a block. Blocks that
    // were written all the same have been checked above.
    if (forms.size() < 2)
        return;
    for (int count : counts)
        if (!found.blocks.contains(count) && !standsApart(e.value, count))
            problem(QLatin1Char('%') + QString::number(count) + QStringLiteral("$@ is a count: write {") +
                    QString::number(count) + QStringLiteral(", plural, ") + forms.join(QStringLiteral(" {…} ")) +
                    QStringLiteral(" {…}}"));
}

// Faults of one entry's translation against its key.
void checkTranslation(const QString& code, const StringsTable::Entry& e, const QList<int>& counts,
                      QList<Problem>& out)
{
    const auto problem = [&](Fault fault, QString detail) {
        out.append({code, e.key, fault, std::move(detail), e.line});
    };
    // Any further fault of an empty text would only follow from its being empty.
    if (e.value.isEmpty())
        return problem(Fault::empty, QStringLiteral("the translation is empty"));
    const Plurals found = plurals(e.value);
    const Percents key = percents(e.key);
    Percents value = percents(e.value);
    // A count written through its plural block ("#") is there.
    for (auto it = found.blocks.cbegin(); it != found.blocks.cend(); ++it)
        value.numbers.insert(it.key());
    // The numbers of the blocks were added first: "{1, plural, one {# file} other {# files}}" has
    // no "%1$@" but still gives {1}. The detail fills both gaps in one arg() call, since the first
    // text put in holds "%1" itself and a second call would replace that.
    if (key.numbers != value.numbers)
        problem(Fault::placeholders,
                QStringLiteral("the key has %1, the translation has %2").arg(spell(key.numbers), spell(value.numbers)));
    // Removes one match for each sequence of the key. A key with one "% " and a translation with
    // two leave one over.
    QStringList stray = value.other;
    for (const QString& own : key.other)
        stray.removeOne(own);
    if (!stray.isEmpty())
        problem(Fault::strayPercent, QStringLiteral("%1 is not in the key").arg(stray.join(QLatin1Char(' '))));
    if (hasKorean(e.value) && code != QLatin1String("ko"))
        problem(Fault::korean, QStringLiteral("the translation still holds Korean text"));
    // Also entered for a key without counts when its translation has a block or cannot be parsed,
    // as both are faults there too.
    if (!counts.isEmpty() || !found.blocks.isEmpty() || !found.readable)
        checkPlurals(code, e, found, counts, out);
}

// The report prints by going through the rows of the table below, so a fault needs a row there:
// without one it would be in the total but in none of the groups.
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
    {Fault::plural, "plural forms; write {N, plural, …} with every form the language has for each count"},
    {Fault::duplicate, "written twice; keep one line"},
    {Fault::stale, "no code uses these keys any more; remove their lines"},
};
} // namespace

QStringList pluralForms(const QString& code)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(code.toStdString(), status);
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    // A language without rules is treated as having one form, so no plural blocks are asked of it.
    if (U_FAILURE(status) || !rules)
        return {QStringLiteral("other")};
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    QStringList out;
    const char* keyword = nullptr;
    int32_t length = 0;
    while (keywords && (keyword = keywords->next(&length, status)) != nullptr && U_SUCCESS(status))
        out << QString::fromLatin1(keyword, length);
    // A fixed order for the messages. For Russian: few, many, one, other.
    out.sort();
    return out;
}

// Checks one table in three steps: the language code, then each entry in file order, then the keys
// no entry was found for. It only gathers problems and leaves grouping and wording to report().
QList<Problem> check(const QString& code, const QByteArray& data, const UsedKeys& used, const CountKeys& counts)
{
    QList<Problem> out;
    const bool korean = code == QLatin1String("ko");
    // "system" is refused by name, since it is a choice in the settings and not a language. The
    // table's entries are still checked after this fault.
    if (!AppLanguages::fromCode(code) || code == QLatin1String("system"))
        out.append({code, {}, Fault::unknownLanguage, QStringLiteral("\"%1\" names no table to ship").arg(code)});
    // Remains 0 when no line can be named, which the message below takes as a file that is no
    // text.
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
        // Without entries every key would look missing, which would bury the real fault.
        return out;
    }
    QHash<QString, int> firstLine;
    for (const StringsTable::Entry& e : *entries) {
        // The first entry of a key is the one that is checked. Later ones are reported with both
        // lines and go no further, so each repeat gives one problem.
        if (const auto seen = firstLine.constFind(e.key); seen != firstLine.constEnd()) {
            out.append(
                {code, e.key, Fault::duplicate, QStringLiteral("lines %1 and %2").arg(*seen).arg(e.line), e.line});
            continue;
        }
        firstLine.insert(e.key, e.line);
        // The translation of an unused key is not looked at, as its line is to be removed anyway.
        if (!used.contains(e.key)) {
            out.append({code, e.key, Fault::stale, {}, e.line});
            continue;
        }
        checkTranslation(code, e, counts.value(e.key), out);
    }
    // The Korean table is left out, because its keys are Korean text already and it holds just the
    // entries that differ. An entry with an empty translation counts as present and was reported
    // as empty.
    for (auto it = used.cbegin(); it != used.cend() && !korean; ++it)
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
                // Written as a line of the table, ready to paste: the key escaped, the translation
                // left open, and the place of use as a comment. Both texts go into one arg() call,
                // because the key may hold "%1" itself.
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
            // Heading and number must be filled in by the same call. The heading for placeholders
            // contains "%1$@, %2$@", and a second arg() would write the number into it.
            out += QStringLiteral("  %1 (%2):\n").arg(QString::fromUtf8(f.heading), QString::number(lines.size()));
            for (const QString& line : std::as_const(lines))
                out += QStringLiteral("    ") + line + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace tidora::test::LocTableCheck
