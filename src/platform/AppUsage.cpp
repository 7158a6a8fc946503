// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppUsage.h"

#include "platform/SafeRead.h"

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
    // The daemon keeps its database in WAL mode; an in-memory copy reads only as a rollback-journal
    // file. Uses still only in its log are missed until the daemon folds them in: months count here.
    if (database.size() > 19 && database.startsWith("SQLite format 3")) {
        database[18] = 1;
        database[19] = 1;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return usage;
    }
    // The copy stays alive until the connection closes; the library never writes or frees it.
    const int loaded = sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(database.data()),
                                           database.size(), database.size(), SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* query = nullptr;
    if (loaded == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT targettedResource, MAX(lastUpdate) FROM ResourceScoreCache "
                           "WHERE targettedResource LIKE 'applications:%' GROUP BY targettedResource",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
            if (!text)
                continue;
            QString id = QString::fromUtf8(text, sqlite3_column_bytes(query, 0)).mid(qstrlen("applications:"));
            if (!id.endsWith(QLatin1String(".desktop")))
                id += QLatin1String(".desktop");
            usage.note(id, sqlite3_column_int64(query, 1), Source::kde);
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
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
