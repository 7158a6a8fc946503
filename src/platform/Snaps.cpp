// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Snaps.h"

#include "platform/SafeRead.h"

#include <QFile>
#include <QFileInfo>

namespace tidora::Snaps {

namespace {
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'));
}
} // namespace

QString yamlVersion(const QByteArray& snapYaml)
{
    for (const QByteArray& line : snapYaml.split('\n')) {
        if (!line.startsWith("version:"))
            continue;
        QString value = QString::fromUtf8(line.mid(8)).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool isInstalled(const QString& snapRoot, const QString& name)
{
    return plainName(name) && QFileInfo(snapRoot + QLatin1Char('/') + name + QStringLiteral("/current")).exists();
}

std::optional<App> app(const QString& snapRoot, const QString& snapd, const QString& name)
{
    if (!plainName(name))
        return std::nullopt;
    const QString folder = snapRoot + QLatin1Char('/') + name;
    const QString revision = QFile::symLinkTarget(folder + QStringLiteral("/current")).section(QLatin1Char('/'), -1);
    if (revision.isEmpty())
        return std::nullopt;
    App a;
    a.name = name;
    a.folder = folder;
    a.revision = revision;
    if (const auto yaml = SafeRead::file(folder + QStringLiteral("/current/meta/snap.yaml"), 1024 * 1024))
        a.version = yamlVersion(*yaml);
    const QString file =
        snapd + QStringLiteral("/snaps/") + name + QLatin1Char('_') + revision + QStringLiteral(".snap");
    if (QFileInfo(file).isFile())
        a.snapFile = file;
    return a;
}

} // namespace tidora::Snaps
