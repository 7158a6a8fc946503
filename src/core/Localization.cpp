// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Localization.h"

#include "core/Fmt.h"
#include "core/StringsTable.h"

#include <QFile>
#include <unicode/msgfmt.h>

namespace tidora {

// Finds the translation of a key and fills in its values. Lookups fall back from the active table
// to English to the key itself. L() with counts first lets ICU choose plural forms in the
// translation and only then replaces the "%n$@" placeholders, so text filled in there is never
// parsed as an ICU pattern. LocTables and LocState each guard their shared state with a lock of
// their own.
LocTables& LocTables::shared()
{
    static LocTables tables;
    return tables;
}

LocTables::LocTables(QString bundleRoot) : m_bundleRoot(std::move(bundleRoot)) {}

QString LocTables::lookup(const QString& key) const
{
    QMutexLocker locker(&m_lock);
    const QString own = m_table.value(key);
    if (!own.isEmpty())
        return own;
    // A Korean key is already the text to show, so falling back to English would replace good
    // Korean words.
    if (!m_isKorean) {
        const QString english = m_english.value(key);
        if (!english.isEmpty())
            return english;
    }
    return key;
}

void LocTables::install(const QString& code, QHash<QString, QString> table)
{
    // Load English outside the lock: reading a file must not stall lookups on other threads.
    bool needEnglish;
    {
        QMutexLocker locker(&m_lock);
        needEnglish = m_english.isEmpty();
    }
    QHash<QString, QString> english =
        needEnglish ? load(QStringLiteral("en"), m_bundleRoot) : QHash<QString, QString>{};
    QMutexLocker locker(&m_lock);
    m_table = std::move(table);
    m_isKorean = code == QLatin1String("ko");
    // Checked again because another thread may have installed English while the lock was free. A
    // failed load leaves the table empty, which makes the next install() try again.
    if (m_english.isEmpty())
        m_english = std::move(english);
}

QHash<QString, QString> LocTables::load(const QString& code, const QString& bundleRoot)
{
    const QString root = bundleRoot.isEmpty() ? QStringLiteral(":/resources/translations") : bundleRoot;
    QFile file(root + QLatin1Char('/') + code + QStringLiteral(".lproj/Localizable.strings"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Malformed content becomes an empty table, so lookup() falls through to English or the key.
    return StringsTable::parse(file.readAll()).value_or(QHash<QString, QString>{});
}

namespace LocState {
namespace {
QMutex& lock()
{
    static QMutex m;
    return m;
}
// This reference and localeRef() may be used only while lock() is held; code() and locale() hand
// out copies made under it.
QString& codeRef()
{
    static QString c = QStringLiteral("ko");
    return c;
}
QLocale& localeRef()
{
    static QLocale l(QStringLiteral("ko"));
    return l;
}
} // namespace

QString code()
{
    QMutexLocker locker(&lock());
    return codeRef();
}

QLocale locale()
{
    QMutexLocker locker(&lock());
    return localeRef();
}

void set(const QString& code)
{
    QMutexLocker locker(&lock());
    codeRef() = code;
    // "pt-BR" becomes "pt_BR". The replacement works in place, hence the copy of the const
    // argument.
    localeRef() = QLocale(QString(code).replace(QLatin1Char('-'), QLatin1Char('_')));
}
} // namespace LocState

QString fillPlaceholders(const QString& format, const QStringList& values)
{
    QString out;
    out.reserve(format.size() + 16);
    // Only bare "%@" advances this counter; numbered placeholders leave it alone. "%2$@ %@" with
    // the values a, b gives "b a".
    int next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        // A "%" at the very end has nothing to introduce and is kept.
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar d = format.at(i + 1);
        if (d == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        if (d == QLatin1Char('@')) {
            out += next < values.size() ? values.at(next) : QString();
            ++next;
            ++i;
            continue;
        }
        if (d.isDigit() && i + 3 < n + 1) {
            // For "%1$@" at i = 0, j stops at 2 on the "$" with index 1. Then i is set to 3, the
            // "@", and the loop's own step moves past it. A number without a value yields empty
            // text.
            qsizetype j = i + 1;
            int index = 0;
            while (j < n && format.at(j).isDigit())
                index = index * 10 + format.at(j++).digitValue();
            if (j + 1 < n && format.at(j) == QLatin1Char('$') && format.at(j + 1) == QLatin1Char('@') && index >= 1) {
                out += index - 1 < values.size() ? values.at(index - 1) : QString();
                i = j + 1;
                continue;
            }
        }
        // Anything unrecognised, such as "%d" or "%0$@", keeps its "%", and scanning resumes at
        // the next character.
        out += c;
    }
    return out;
}

QString L(const QString& key)
{
    return LocTables::shared().lookup(key);
}

QString L(const QString& key, const QStringList& values)
{
    return fillPlaceholders(LocTables::shared().lookup(key), values);
}

std::optional<QString> selectPlurals(const QString& format, const QList<LocArg>& values, const QString& code)
{
    // Texts without plural blocks bypass MessageFormat, which would give apostrophes and braces a
    // special meaning.
    if (!format.contains(QLatin1String("plural")))
        return format;
    // Argument n of the pattern is value n, as in "%n$@"; 0 is never written.
    std::vector<icu::Formattable> args(size_t(values.size()) + 1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const LocArg& v = values.at(i);
        // Counts stay numeric so that plural rules apply: with 1, "{1, plural, one {# file} other
        // {# files}}" gives "1 file" in English, with 3 "3 files".
        if (v.count)
            args[size_t(i) + 1] = icu::Formattable(int64_t(*v.count));
        else
            args[size_t(i) + 1] = icu::Formattable(icu::UnicodeString(reinterpret_cast<const UChar*>(v.text.utf16()),
                                                                      int32_t(v.text.size())));
    }
    UErrorCode status = U_ZERO_ERROR;
    // Kept apart from the main status so that an unusable language code only means root locale
    // rules, not a failed text.
    UErrorCode localeStatus = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(code.toStdString(), localeStatus);
    const icu::UnicodeString pattern(reinterpret_cast<const UChar*>(format.utf16()), int32_t(format.size()));
    icu::MessageFormat message(pattern, U_SUCCESS(localeStatus) ? locale : icu::Locale::getRoot(), status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString out;
    icu::FieldPosition ignore;
    message.format(args.data(), int32_t(args.size()), out, ignore, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString L(const QString& key, const QList<LocArg>& values)
{
    const QString code = LocState::code();
    QStringList texts;
    texts.reserve(values.size());
    // Built in the same order as the values, so a placeholder number means the same entry in both
    // steps.
    for (const LocArg& v : values)
        texts << (v.count ? Fmt::number(*v.count) : v.text);
    // A block the table writer got wrong shows the source text rather than a broken sentence.
    const auto chosen = selectPlurals(LocTables::shared().lookup(key), values, code);
    return fillPlaceholders(chosen ? *chosen : key, texts);
}

} // namespace tidora
