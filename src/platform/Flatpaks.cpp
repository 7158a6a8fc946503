// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Flatpaks.h"

#include "platform/SafeRead.h"
#include "platform/SafeXml.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace tidora::Flatpaks {

namespace {

// Handed to SafeRead::file as the limit for the metadata and for each metainfo candidate; a read
// that gives nothing leaves the field it feeds empty.
constexpr qint64 kTextLimit = 1024 * 1024;

// The value of `key` in `group` of a key file (metadata, .flatpak-info).
QString keyFileValue(const QByteArray& text, QStringView group, QStringView key)
{
    // Starts false, so keys ahead of the first group header are ignored.
    bool inGroup = false;
    const QString decoded = QString::fromUtf8(text);
    for (QStringView line : QStringView(decoded).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The whole trimmed line has to match, so "[Application]" opens the group while
            // "[Application x]" closes it.
            inGroup = line == QString(QLatin1Char('[') + group.toString() + QLatin1Char(']'));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first "=" divides the line, so "command=a=b" yields "a=b"; the first match wins,
        // even with an empty value.
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed().toString();
    }
    return {};
}

} // namespace

QString releaseVersion(const QByteArray& metainfo)
{
    if (!SafeXml::declaresNoEntities(metainfo))
        return {};
    QXmlStreamReader xml(metainfo);
    // Releases are listed newest first.
    while (!xml.atEnd()) {
        // Malformed XML puts the reader in an error state that ends the loop, so a version met
        // before the damage still counts.
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("release"))
            continue;
        // A release with a missing or blank version is passed over in favour of the next.
        const QString version = xml.attributes().value(QLatin1String("version")).toString().trimmed();
        if (!version.isEmpty())
            return version;
    }
    return {};
}

QString sandboxAppId(const QByteArray& flatpakInfo)
{
    return keyFileValue(flatpakInfo, u"Application", u"name");
}

std::optional<App> app(const QString& root, const QString& id)
{
    // The id becomes one path component: refusing "/" and a leading "." keeps "..", which would
    // leave the app folder, out of the path.
    if (id.isEmpty() || id.startsWith(QLatin1Char('.')) || id.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString folder = QDir::cleanPath(root + QStringLiteral("/app/") + id);
    // canonicalFilePath is empty when the target does not exist, so a dangling link ends in no
    // application.
    const QString deployment = QFileInfo(folder + QStringLiteral("/current/active")).canonicalFilePath();
    if (deployment.isEmpty() || !QFileInfo(deployment).isDir())
        return std::nullopt;
    App a;
    a.id = id;
    a.folder = folder;
    a.deployment = deployment;
    if (const auto metadata = SafeRead::file(deployment + QStringLiteral("/metadata"), kTextLimit)) {
        const QString command = keyFileValue(*metadata, u"Application", u"command");
        // A bare name lies in the sandbox's bin folder; a path is seen from inside, where /app is files.
        const QString inside = command.startsWith(QLatin1Char('/')) ? command : QStringLiteral("/app/bin/") + command;
        // With command "foo", `inside` is "/app/bin/foo"; dropping the four characters of "/app"
        // gives <deployment>/files/bin/foo. A path such as "/usr/bin/foo" is not part of the
        // deployment and leaves the command empty, as does one with "..".
        if (!command.isEmpty() && inside.startsWith(QLatin1String("/app/")) && !command.contains(QLatin1String("..")))
            a.command = deployment + QStringLiteral("/files") + inside.mid(4);
    }
    const QString share = deployment + QStringLiteral("/files/share/");
    for (const QString& rel : {QStringLiteral("metainfo/%1.metainfo.xml"), QStringLiteral("metainfo/%1.appdata.xml"),
                               QStringLiteral("appdata/%1.appdata.xml")}) {
        // The first candidate that can be read settles the version, even when it names none.
        if (const auto text = SafeRead::file(share + rel.arg(id), kTextLimit)) {
            a.version = releaseVersion(*text);
            break;
        }
    }
    return a;
}

bool isInstalled(const QString& root, const QString& id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return false;
    return QFileInfo(root + QStringLiteral("/app/") + id + QStringLiteral("/current/active")).isDir();
}

QList<App> installed(const QString& root)
{
    QList<App> apps;
    const QStringList ids =
        QDir(root + QStringLiteral("/app")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& id : ids)
        if (auto a = app(root, id))
            apps << std::move(*a);
    return apps;
}

} // namespace tidora::Flatpaks
