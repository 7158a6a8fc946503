#pragma once

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace tidora {

/// The active translation tables. Read from any thread; every field is guarded by one lock that is
/// held only for the map reads.
class LocTables {
public:
    static LocTables& shared();

    /// Translation of a Korean key: the active table, then English (never for Korean), then the key.
    QString lookup(const QString& key) const;
    void install(const QString& code, QHash<QString, QString> table);
    /// The strings table shipped for a language code; empty when missing or unreadable.
    static QHash<QString, QString> load(const QString& code);

private:
    mutable QMutex m_lock;
    QHash<QString, QString> m_table;
    QHash<QString, QString> m_english;
    bool m_isKorean = true;
};

/// The interface code and locale used to fill in values; Korean until a language is applied.
namespace LocState {
QString code();
QLocale locale();
void set(const QString& code);
} // namespace LocState

/// Fills "%1$@" … "%9$@" (and a bare "%@" as the next value) in one pass, so a value that itself
/// contains a placeholder is never substituted again.
QString fillPlaceholders(const QString& format, const QStringList& values);

QString L(const QString& key);
QString L(const QString& key, const QStringList& values);

template <typename... Values>
    requires(sizeof...(Values) > 0)
QString L(const QString& key, const Values&... values)
{
    return L(key, QStringList{QString(values)...});
}

inline QString L(const char* key)
{
    return L(QString::fromUtf8(key));
}

template <typename... Values>
    requires(sizeof...(Values) > 0)
QString L(const char* key, const Values&... values)
{
    return L(QString::fromUtf8(key), QStringList{QString(values)...});
}

} // namespace tidora
