// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/downloads/DLItem.h"
#include "platform/Metadata.h"

#include "support/TestHome.h"
#include "support/ZipWriter.h"

#include <QHash>
#include <QSet>

namespace tidora::test {

/// Dates and provenance the file system cannot be made to hold; what is not set reads as absent.
class DownloadsMetadata : public Metadata {
public:
    QHash<QString, QDateTime> added;
    QHash<QString, QDateTime> used;
    /// Paths carrying a quarantine mark.
    QSet<QString> downloaded;

    std::optional<QDateTime> dateAdded(const QString& path) const override { return find(added, path); }
    std::optional<QDateTime> lastUsed(const QString& path) const override { return find(used, path); }
    QStringList whereFroms(const QString&) const override { return {}; }
    std::optional<QByteArray> quarantine(const QString& path) const override
    {
        return downloaded.contains(path) ? std::optional<QByteArray>("0083;65a0f000;Safari;") : std::nullopt;
    }
    std::optional<bool> isScreenCapture(const QString&) const override { return std::nullopt; }

private:
    static std::optional<QDateTime> find(const QHash<QString, QDateTime>& map, const QString& path)
    {
        const auto it = map.constFind(path);
        return it == map.constEnd() ? std::nullopt : std::optional(*it);
    }
};

inline InstalledApp installed(const QString& name, const QString& version)
{
    InstalledApp a;
    a.url = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    a.name = name;
    a.version = version;
    return a;
}

/// A ZIP archive `zipRel` holding `entries`, and its files written below `folderRel` as an
/// extractor would (without the archive's top folder when `stripTop` is set).
inline void extracted(TestHome& home, const QString& zipRel, const QString& folderRel, const QList<ZipEntry>& entries,
                      bool stripTop = false)
{
    writeZip(home.path(zipRel), entries);
    home.dir(folderRel);
    for (const ZipEntry& e : entries) {
        QString name = QString::fromUtf8(e.name);
        if (stripTop)
            name = name.section(QLatin1Char('/'), 1);
        if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
            home.dir(folderRel + QLatin1Char('/') + name);
        else
            home.file(folderRel + QLatin1Char('/') + name, e.data);
    }
}

inline DLItem dlItem(const QString& url, DLGroup group, Risk risk, qint64 size = 4096, bool selected = false)
{
    DLItem d;
    d.url = url;
    d.group = group;
    d.risk = risk;
    d.size = size;
    d.selected = selected;
    return d;
}

} // namespace tidora::test
