// SPDX-License-Identifier: GPL-3.0-or-later
// The questions a collection asks about one name, one launch agent or the system's registries;
// some are shared with the related-file search of installed applications.
#include "core/AppPaths.h"
#include "features/apps/LeftoverFinder.h"
#include "features/leftovers/OfflineApps.h"
#include "features/leftovers/OrphanStore.h"
#include "platform/LinuxPlaces.h"
#include "platform/Plist.h"
#include "platform/ToolRunner.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tidora {

namespace {
QString trimmed(QStringView text, QStringView characters)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && characters.contains(text[from]))
        ++from;
    while (to > from && characters.contains(text[to - 1]))
        --to;
    return text.mid(from, to - from).toString();
}

// A path below /Volumes/<name>/, or a Linux desktop's volume folder, whose volume is not mounted now.
bool onMissingVolume(const QString& path, int minParts)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1String("/Volumes/")))
        return parts.size() >= minParts && !QFileInfo::exists(QStringLiteral("/Volumes/") + parts.at(1));
    const auto volume =
        LinuxPlaces::volumeOf(path, LinuxPlaces::volumeParentsFor(QStringLiteral("/"), LinuxPlaces::currentUser()));
    return volume && volume->inside.size() >= minParts - 1 && !QFileInfo::exists(volume->root);
}
} // namespace

std::optional<QSet<QString>> OrphanStore::appsOnOfflineVolumes()
{
    return OfflineApps::shared().get();
}

std::optional<QString> OrphanStore::containerCreator(const QString& containerPath)
{
    const auto metadata =
        Plist::readDict(containerPath + QStringLiteral("/.com.apple.containermanagerd.metadata.plist"));
    return metadata ? Plist::text(*metadata, QStringLiteral("MCMMetadataCreator")) : std::nullopt;
}

bool OrphanStore::launchAgentIsLive(const QString& plistPath)
{
    const auto dict = Plist::readDict(plistPath);
    if (!dict)
        return true;
    std::optional<QString> program = Plist::text(*dict, QStringLiteral("Program"));
    if (!program) {
        const auto arguments = Plist::texts(*dict, QStringLiteral("ProgramArguments"));
        if (!arguments || arguments->isEmpty())
            return true;
        program = arguments->first();
    }
    QString path = *program;
    if (path.isEmpty())
        return true;
    // Only the user's own home: "~name" is another user's, which cannot be judged from here.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = AppPaths::home() + path.mid(1);
    if (!path.startsWith(QLatin1Char('/')) || onMissingVolume(path, 2))
        return true;
    return QFileInfo::exists(path);
}

QSet<QString> OrphanStore::parseExtensionIDs(const QStringList& lines)
{
    QSet<QString> ids;
    for (const QString& line : lines) {
        const QString bare = trimmed(trimmed(line, u" \t"), u"+-!=? ");
        const qsizetype paren = bare.indexOf(QLatin1Char('('));
        if (paren < 0)
            continue;
        // Spaces before the version would make the identifier match nothing.
        const QString id = bare.left(paren).trimmed().toLower();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

std::optional<QSet<QString>> OrphanStore::registeredExtensionIDs(std::chrono::milliseconds limit)
{
    const auto out = ToolRunner::output(QString::fromLatin1(kPluginTool), {QStringLiteral("-mA")}, limit);
    if (!out)
        return std::nullopt;
    QSet<QString> ids = parseExtensionIDs(ToolRunner::lines(*out));
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

bool OrphanStore::appExistsSomewhere(const QString& bundleID, std::chrono::milliseconds limit)
{
    // The identifier goes into the query text: anything but a plain identifier could change it.
    if (!looksLikeBundleID(bundleID))
        return true;
    const QString query = QStringLiteral("kMDItemCFBundleIdentifier == '") + bundleID + QStringLiteral("'c");
    const auto out = ToolRunner::output(QString::fromLatin1(kSpotlightTool), {query}, limit);
    if (!out)
        return true;
    for (const QString& line : ToolRunner::lines(*out))
        if (line.endsWith(QLatin1String(".app")) && !LeftoverFinder::inTrash(line))
            return true;
    return false;
}

bool OrphanStore::passedOver(const QString& key, const QSet<QString>& installed)
{
    static const char* const skipped[] = {"com.apple.",
                                          "com.microsoft.autoupdate",
                                          "com.google.keystone",
                                          "com.adobe.",
                                          "com.oracle.",
                                          "org.mozilla.plugincontainer",
                                          "org.cups."};
    for (const char* prefix : skipped)
        if (key.startsWith(QLatin1String(prefix)))
            return true;
    return LeftoverFinder::belongsToOther(key, installed);
}

bool OrphanStore::looksLikeBundleID(const QString& name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9][A-Za-z0-9\\-_]*(\\.[A-Za-z0-9][A-Za-z0-9\\-_]*)+")));
    static const QSet<QString> firsts{
        QStringLiteral("com"),  QStringLiteral("org"), QStringLiteral("net"), QStringLiteral("io"),
        QStringLiteral("dev"),  QStringLiteral("app"), QStringLiteral("co"),  QStringLiteral("kr"),
        QStringLiteral("jp"),   QStringLiteral("de"),  QStringLiteral("us"),  QStringLiteral("me"),
        QStringLiteral("sh"),   QStringLiteral("ai"),  QStringLiteral("so"),  QStringLiteral("tv"),
        QStringLiteral("info"), QStringLiteral("xyz"), QStringLiteral("cc")};
    if (!pattern.match(name).hasMatch())
        return false;
    const QStringList parts = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.size() >= 3 && firsts.contains(parts.first().toLower());
}

QString OrphanStore::prettyName(const QString& bundleID)
{
    QStringList parts = bundleID.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() <= 1)
        return bundleID;
    parts.removeFirst();
    for (QString& part : parts) {
        part.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
        if (!part.isEmpty())
            part[0] = part[0].toUpper();
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace tidora
