// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Appcast.h"

#include "platform/SafeXml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <limits>

namespace tidora::Appcast {

namespace {
// Turns an RSS update feed into a list of releases and picks the one to offer. The parser walks
// the XML once, filling a single item that is reset at each opening item tag and kept at the
// closing tag only if it is complete. The selection then ranks items through compareVersions,
// which reduces each version component to its leading number. Nothing is shared between calls
// except constants.
const QString kSparkleNs = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

QString sparkleAttr(const QXmlStreamAttributes& attrs, const QString& name)
{
    return attrs.value(kSparkleNs, name).toString().trimmed();
}

qint64 leadingNumber(const QString& part)
{
    qint64 n = 0;
    for (const QChar c : part) {
        if (!c.isDigit() || c.unicode() > 127)
            break;
        // Stops while another digit still fits: at the largest n let through, 922337203685477579,
        // n * 10 + 9 stays just below the qint64 maximum. The digits read so far then stand as the
        // value.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}
} // namespace

std::optional<QList<AppcastItem>> parse(const QByteArray& xml, const QUrl& feedUrl)
{
    // A feed comes off the network: one that declares entities could grow past any memory.
    if (!SafeXml::declaresNoEntities(xml))
        return std::nullopt;
    QXmlStreamReader reader(xml);
    QList<AppcastItem> items;
    bool sawRss = false;
    bool inItem = false;
    AppcastItem item;
    bool hasEnclosure = false;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (!sawRss) {
                if (name != QLatin1String("rss"))
                    return std::nullopt;
                sawRss = true;
            } else if (name == QLatin1String("item") && reader.namespaceUri().isEmpty()) {
                inItem = true;
                item = {};
                hasEnclosure = false;
            } else if (inItem && reader.namespaceUri() == kSparkleNs && name == QLatin1String("version")) {
                // readElementText moves the reader to the closing tag; a child element inside
                // raises a reader error, which makes the whole parse return nothing.
                item.version = reader.readElementText().trimmed();
            } else if (inItem && reader.namespaceUri() == kSparkleNs && name == QLatin1String("shortVersionString")) {
                item.displayVersion = reader.readElementText().trimmed();
            } else if (inItem && name == QLatin1String("enclosure") && reader.namespaceUri().isEmpty()) {
                const QXmlStreamAttributes attrs = reader.attributes();
                const QUrl raw(attrs.value(QLatin1String("url")).toString().trimmed());
                item.url = feedUrl.resolved(raw);
                // A missing or non-numeric length becomes 0; a negative one is set to 0 when the
                // item closes.
                item.length = attrs.value(QLatin1String("length")).toLongLong();
                item.edSignature = sparkleAttr(attrs, QStringLiteral("edSignature"));
                // A non-empty attribute replaces what an earlier version element gave, while an
                // absent one leaves it alone. A version element after the enclosure overwrites it
                // in turn.
                if (const QString v = sparkleAttr(attrs, QStringLiteral("version")); !v.isEmpty())
                    item.version = v;
                if (const QString v = sparkleAttr(attrs, QStringLiteral("shortVersionString")); !v.isEmpty())
                    item.displayVersion = v;
                // Tests the address as written, because an empty one resolves to the feed's own
                // address and would look like a download.
                hasEnclosure = !raw.isEmpty();
            }
        } else if (reader.isEndElement() && inItem && reader.name() == QLatin1String("item") &&
                   reader.namespaceUri().isEmpty()) {
            inItem = false;
            if (hasEnclosure && !item.version.isEmpty()) {
                if (item.displayVersion.isEmpty())
                    item.displayVersion = item.version;
                if (item.length < 0)
                    item.length = 0;
                items.append(item);
            }
        }
    }
    // An error anywhere, such as a feed cut off halfway, discards the items already collected.
    if (reader.hasError() || !sawRss)
        return std::nullopt;
    return items;
}

int compareVersions(const QString& a, const QString& b)
{
    // "2.1-3" splits into 2, 1 and 3, so it ranks above "2.1", whose absent third part counts as
    // 0. An empty part or one starting with a letter also counts as 0.
    static const QRegularExpression separators(QStringLiteral("[.\\-_+]"));
    const QStringList pa = a.trimmed().split(separators);
    const QStringList pb = b.trimmed().split(separators);
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? leadingNumber(pa[i]) : 0;
        const qint64 y = i < pb.size() ? leadingNumber(pb[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<AppcastItem> newest(const QList<AppcastItem>& items, const QString& currentVersion)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        if (compareVersions(item.version, currentVersion) <= 0)
            continue;
        // Strictly greater, so of equal versions the first in the feed stays: with "2" before
        // "2.0", "2" is returned.
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

} // namespace tidora::Appcast
