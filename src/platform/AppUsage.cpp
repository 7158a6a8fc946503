#include "platform/AppUsage.h"

#include "platform/SafeRead.h"

#include <QXmlStreamReader>

namespace tidora {

AppUsage AppUsage::read(const QString& dataHome)
{
    const auto text = SafeRead::file(dataHome + QStringLiteral("/gnome-shell/application_state"), kSizeLimit);
    return text ? parseGnome(*text) : AppUsage();
}

AppUsage AppUsage::parseGnome(const QByteArray& xml)
{
    AppUsage usage;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("application"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        bool ok = false;
        const qint64 seen = attributes.value(QLatin1String("last-seen")).toLongLong(&ok);
        // Zero is the shell's "never": no record.
        if (id.isEmpty() || !ok || seen <= 0)
            continue;
        auto it = usage.m_seen.find(id);
        if (it == usage.m_seen.end())
            usage.m_seen.insert(id, seen);
        else if (*it < seen)
            *it = seen;
    }
    return usage;
}

std::optional<QDateTime> AppUsage::lastUsed(const QString& desktopId) const
{
    const auto it = m_seen.constFind(desktopId);
    if (it == m_seen.cend())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*it);
}

} // namespace tidora
