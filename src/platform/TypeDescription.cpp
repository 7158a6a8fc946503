// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TypeDescription.h"

#include "platform/SafeRead.h"
#include "platform/SafeXml.h"

#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace tidora::TypeDescription {

namespace {
constexpr qint64 kMaxDefinition = 256 * 1024;

// The comments of one type by language ("" for the untranslated one), from the definition the
// database keeps for it (mime/<type>.xml).
QHash<QString, QString> comments(const QString& typeName)
{
    QHash<QString, QString> out;
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime/") + typeName + ".xml");
    if (file.isEmpty())
        return out;
    // Any program of the user's can drop a definition into the user's own database.
    const std::optional<QByteArray> text = SafeRead::file(file, kMaxDefinition);
    if (!text || !SafeXml::declaresNoEntities(*text))
        return out;
    QXmlStreamReader xml(*text);
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        // Only the type's own comments, not those of glob or magic sub-elements.
        if (depth == 2 && xml.name() == QLatin1String("comment")) {
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            out.insert(lang, xml.readElementText());
            --depth;
        }
    }
    return out;
}
} // namespace

std::optional<QString> of(const QString& path, const QLocale& locale)
{
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return std::nullopt;
    const QHash<QString, QString> byLanguage = comments(type.name());
    for (QString lang : locale.uiLanguages()) {
        lang.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (const QString text = byLanguage.value(lang); !text.isEmpty())
            return text;
        const qsizetype cut = lang.indexOf(QLatin1Char('_'));
        if (cut > 0)
            if (const QString text = byLanguage.value(lang.left(cut)); !text.isEmpty())
                return text;
    }
    if (const QString text = byLanguage.value(QString()); !text.isEmpty())
        return text;
    const QString fallback = type.comment();
    return fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback);
}

} // namespace tidora::TypeDescription
