// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppNames.h"

#include "platform/DesktopEntry.h"
#include "platform/SafeRead.h"
#include "platform/SafeXml.h"

#include <QXmlStreamReader>

namespace tidora::AppNames {

namespace {

// The metainfo files an application ships, in the places AppStream has used for them.
QStringList metainfoFiles(const QString& share, const QString& id)
{
    return {share + QStringLiteral("/metainfo/") + id + QStringLiteral(".metainfo.xml"),
            share + QStringLiteral("/metainfo/") + id + QStringLiteral(".appdata.xml"),
            share + QStringLiteral("/appdata/") + id + QStringLiteral(".appdata.xml")};
}

} // namespace

QString of(const QString& id, const AppSources& sources, const QString& language)
{
    // An id that could name a path outside the folders asked is no application's.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return fromId(id);
    for (const QString& folder : sources.applicationFolders()) {
        const auto entry = DesktopEntry::read(folder + QLatin1Char('/') + id + QStringLiteral(".desktop"), language);
        if (entry && !entry->hidden && entry->name.size() <= kNameLimit)
            return entry->name;
    }
    QStringList shares{sources.dataHome};
    shares << sources.dataDirs;
    for (const QString& installation : sources.flatpakInstallations)
        shares << installation + QStringLiteral("/app/") + id + QStringLiteral("/current/active/files/share");
    for (const QString& share : std::as_const(shares))
        for (const QString& path : metainfoFiles(share, id))
            if (const auto xml = SafeRead::file(path, kMetainfoLimit))
                if (auto name = fromMetainfo(*xml, language))
                    return *name;
    return fromId(id);
}

std::optional<QString> fromMetainfo(const QByteArray& xml, const QString& language)
{
    if (!SafeXml::declaresNoEntities(xml))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() ||
        (reader.name() != QLatin1String("component") && reader.name() != QLatin1String("application")))
        return std::nullopt;
    const QStringList keys = DesktopEntry::localeKeys(language);
    QString plain;
    QString translated;
    qsizetype rank = keys.size();
    // Only the component's own names: a developer's or a screenshot's <name> lies deeper.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("name")) {
            reader.skipCurrentElement();
            continue;
        }
        QString lang = reader.attributes().value(QStringLiteral("xml:lang")).toString();
        lang.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).simplified();
        if (text.isEmpty() || text.size() > kNameLimit)
            continue;
        if (lang.isEmpty()) {
            if (plain.isEmpty())
                plain = text;
        } else if (const qsizetype at = keys.indexOf(lang); at >= 0 && at < rank) {
            rank = at;
            translated = text;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    if (!translated.isEmpty())
        return translated;
    if (!plain.isEmpty())
        return plain;
    return std::nullopt;
}

QString fromId(const QString& id)
{
    QString last = id.section(QLatin1Char('.'), -1);
    if (last.isEmpty())
        return id;
    if (last == last.toLower())
        last[0] = last[0].toUpper();
    return last;
}

} // namespace tidora::AppNames
