// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppInfo.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace tidora {

AppInfo AppInfo::fromFile(const QString& path)
{
    AppInfo info;
    if (!QFile::exists(path))
        return info;
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        const QVariant v = settings.value(key);
        // The INI reader splits unquoted values at commas; put such a value back together.
        info.m_values.insert(key, v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                                       : v.toString());
    }
    return info;
}

AppInfo AppInfo::fromValues(QHash<QString, QString> values)
{
    AppInfo info;
    info.m_values = std::move(values);
    return info;
}

const AppInfo& AppInfo::main()
{
    static const AppInfo info = fromFile(QStringLiteral(":/resources/Info.ini"));
    return info;
}

std::optional<QString> AppInfo::string(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || it->trimmed().isEmpty())
        return std::nullopt;
    return it->trimmed();
}

qint64 AppInfo::integer(const QString& key, qint64 fallback) const
{
    bool ok = false;
    const qint64 v = string(key).value_or(QString()).toLongLong(&ok);
    return ok ? v : fallback;
}

bool AppInfo::boolean(const QString& key, bool fallback) const
{
    const QString v = string(key).value_or(QString()).toLower();
    if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace tidora
