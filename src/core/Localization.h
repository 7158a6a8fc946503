// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>
#include <type_traits>

namespace tidora {

/// The active translation tables. Read from any thread; every field is guarded by one lock that is
/// held only for the map reads. `shared()` is the one the interface uses; tests make their own over
/// a folder of tables.
class LocTables {
public:
    static LocTables& shared();
    /// Tables read from `bundleRoot` (holding "<code>.lproj/Localizable.strings"); empty means the
    /// tables built into the program.
    explicit LocTables(QString bundleRoot = {});

    /// Translation of a Korean key: the active table, then English (never for Korean), then the key.
    /// An empty translation counts as missing.
    QString lookup(const QString& key) const;
    /// Makes `table` active for `code`. English is loaded by the first install and again by every
    /// later one until it is found.
    void install(const QString& code, QHash<QString, QString> table);
    /// The strings table shipped for a language code; empty when missing, unreadable or malformed.
    static QHash<QString, QString> load(const QString& code, const QString& bundleRoot = {});

private:
    const QString m_bundleRoot;
    mutable QMutex m_lock;
    QHash<QString, QString> m_table;
    QHash<QString, QString> m_english;
    bool m_isKorean = true;
};

/// The interface code and locale used to fill in values; Korean until a language is applied.
/// Any thread reads them; one lock guards both.
namespace LocState {
QString code();
QLocale locale();
/// Sets the code and the locale made from it together.
void set(const QString& code);
} // namespace LocState

/// Fills "%1$@" … "%9$@" (and a bare "%@" as the next value) in one pass, so a value that itself
/// contains a placeholder is never substituted again.
QString fillPlaceholders(const QString& format, const QStringList& values);

/// A count handed to L(...): shown with the language's digit grouping, and choosing the form a table
/// writes for it with an ICU plural block on the same number ("{1, plural, one {# file} other {# files}}").
struct Count {
    template <std::integral T>
    explicit constexpr Count(T count) : value(qint64(count))
    {
    }
    qint64 value = 0;
};

/// One value of L(...): a text, or a count.
struct LocArg {
    LocArg(const QString& text) : text(text) {}
    LocArg(const char* text) : text(QString::fromUtf8(text)) {}
    LocArg(Count count) : count(count.value) {}
    QString text;
    std::optional<qint64> count;
};

/// The text to show for a Korean source text: its translation, with no values returned as it stands
/// (a "%" stays), with values filled into "%1$@" … in one pass. Callable from any thread.
QString L(const QString& key);
QString L(const QString& key, const QStringList& values);
/// The same with counts among the values: the plural blocks of the translation are chosen first.
QString L(const QString& key, const QList<LocArg>& values);

/// Resolves the plural blocks of `format` for the counts among `values` in the language `code`; the
/// text as it stands when it has none, nothing when a block cannot be read.
std::optional<QString> selectPlurals(const QString& format, const QList<LocArg>& values, const QString& code);

template <typename T>
LocArg locArg(const T& value)
{
    if constexpr (std::is_same_v<T, Count>)
        return LocArg(value);
    else
        return LocArg(QString(value));
}

template <typename... Values>
requires(sizeof...(Values) > 0) QString L(const QString& key, const Values&... values)
{
    if constexpr ((std::is_same_v<Values, Count> || ...))
        return L(key, QList<LocArg>{locArg(values)...});
    else
        return L(key, QStringList{QString(values)...});
}

inline QString L(const char* key)
{
    return L(QString::fromUtf8(key));
}

template <typename... Values>
requires(sizeof...(Values) > 0) QString L(const char* key, const Values&... values)
{
    return L(QString::fromUtf8(key), values...);
}

} // namespace tidora
