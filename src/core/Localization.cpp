#include "core/Localization.h"

#include "core/StringsTable.h"

#include <QFile>

namespace tidora {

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
    if (m_english.isEmpty())
        m_english = std::move(english);
}

QHash<QString, QString> LocTables::load(const QString& code, const QString& bundleRoot)
{
    const QString root = bundleRoot.isEmpty() ? QStringLiteral(":/resources/translations") : bundleRoot;
    QFile file(root + QLatin1Char('/') + code + QStringLiteral(".lproj/Localizable.strings"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return StringsTable::parse(file.readAll()).value_or(QHash<QString, QString>{});
}

namespace LocState {
namespace {
QMutex& lock()
{
    static QMutex m;
    return m;
}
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
    localeRef() = QLocale(QString(code).replace(QLatin1Char('-'), QLatin1Char('_')));
}
} // namespace LocState

QString fillPlaceholders(const QString& format, const QStringList& values)
{
    QString out;
    out.reserve(format.size() + 16);
    int next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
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

} // namespace tidora
