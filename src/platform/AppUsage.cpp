// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppUsage.h"

#include "platform/SafeRead.h"
#include "platform/SafeXml.h"
#include "platform/SqliteCopy.h"

#include <QXmlStreamReader>
#include <sqlite3.h>

namespace tidora {

AppUsage AppUsage::read(const QString& dataHome)
{
    AppUsage usage;
    if (const auto text = SafeRead::file(dataHome + QStringLiteral("/gnome-shell/application_state"), kSizeLimit))
        usage = parseGnome(*text);
    if (auto db = SafeRead::file(dataHome + QStringLiteral("/kactivitymanagerd/resources/database"), kKdeSizeLimit)) {
        const AppUsage kde = parseKde(std::move(*db));
        for (auto it = kde.m_seen.cbegin(); it != kde.m_seen.cend(); ++it)
            usage.note(it.key(), it->seconds, it->source);
    }
    return usage;
}

void AppUsage::note(const QString& desktopId, qint64 seconds, Source source)
{
    // Zero is "never": no record.
    if (desktopId.isEmpty() || seconds <= 0)
        return;
    auto it = m_seen.find(desktopId);
    if (it == m_seen.end())
        m_seen.insert(desktopId, Record{seconds, source});
    else if (it->seconds < seconds)
        *it = Record{seconds, source};
}

AppUsage AppUsage::parseGnome(const QByteArray& xml)
{
    AppUsage usage;
    if (!SafeXml::declaresNoEntities(xml))
        return usage;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("application"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        bool ok = false;
        const qint64 seen = attributes.value(QLatin1String("last-seen")).toLongLong(&ok);
        if (ok)
            usage.note(attributes.value(QLatin1String("id")).toString(), seen, Source::gnomeShell);
    }
    return usage;
}

AppUsage AppUsage::parseKde(QByteArray database)
{
    AppUsage usage;
    // Uses still only in the daemon's log are missed until it folds them in: months count here.
    SqliteCopy::query(std::move(database),
                      "SELECT targettedResource, MAX(lastUpdate) FROM ResourceScoreCache "
                      "WHERE targettedResource LIKE 'applications:%' GROUP BY targettedResource",
                      [&usage](sqlite3_stmt* row) {
                          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
                          if (!text)
                              return;
                          QString id =
                              QString::fromUtf8(text, sqlite3_column_bytes(row, 0)).mid(qstrlen("applications:"));
                          if (!id.endsWith(QLatin1String(".desktop")))
                              id += QLatin1String(".desktop");
                          usage.note(id, sqlite3_column_int64(row, 1), Source::kde);
                      });
    return usage;
}

std::optional<AppUsage::Seen> AppUsage::lastUsed(const QString& desktopId) const
{
    const auto it = m_seen.constFind(desktopId);
    if (it == m_seen.cend())
        return std::nullopt;
    return Seen{QDateTime::fromSecsSinceEpoch(it->seconds), it->source};
}

} // namespace tidora
