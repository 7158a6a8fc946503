// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OfflineApps.h"

#include "platform/LinuxPlaces.h"
#include "platform/ToolRunner.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace tidora {

namespace {
QString trimmedHorizontal(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from).toString();
}
} // namespace

OfflineApps::OfflineApps(Reader reader, Clock clock) : m_reader(std::move(reader)), m_clock(std::move(clock)) {}

OfflineApps& OfflineApps::shared()
{
    static OfflineApps cache;
    return cache;
}

std::optional<QSet<QString>> OfflineApps::get()
{
    std::lock_guard guard(m_lock);
    const auto now = m_clock();
    if (m_cache && now - m_cache->first < kFreshFor)
        return m_cache->second;
    auto fresh = m_reader();
    if (fresh)
        m_cache = std::make_pair(now, *fresh);
    return fresh;
}

void OfflineApps::forget()
{
    std::lock_guard guard(m_lock);
    m_cache.reset();
}

std::optional<QSet<QString>> OfflineApps::read(std::chrono::milliseconds limit)
{
    const auto out = ToolRunner::output(QString::fromLatin1(kTool), {QStringLiteral("-dump")}, limit, kDumpLimit);
    if (!out || std::all_of(out->cbegin(), out->cend(), [](char c) { return c == '\n'; }))
        return std::nullopt;
    return parse(*out, [](const QString& path) { return QFileInfo::exists(path); });
}

QSet<QString> OfflineApps::parse(QByteArrayView dump, const std::function<bool(const QString&)>& exists)
{
    return parse(dump, exists, LinuxPlaces::volumeParentsFor(QStringLiteral("/"), LinuxPlaces::currentUser()));
}

QSet<QString> OfflineApps::parse(QByteArrayView dump, const std::function<bool(const QString&)>& exists,
                                 const QStringList& volumeParents)
{
    QSet<QString> ids;
    std::optional<QString> path;
    for (qsizetype from = 0; from < dump.size();) {
        qsizetype end = dump.indexOf('\n', from);
        if (end < 0)
            end = dump.size();
        const QByteArrayView bytes = dump.sliced(from, end - from);
        from = end + 1;
        if (!bytes.startsWith("path:") && !bytes.startsWith("identifier:"))
            continue;
        const QString text = QString::fromUtf8(bytes);
        const QStringView line(text);
        if (line.startsWith(u"path:")) {
            QString p = trimmedHorizontal(line.mid(5));
            const qsizetype cut = p.lastIndexOf(QLatin1String(" (0x"));
            if (cut >= 0)
                p.truncate(cut);
            path = p;
        } else if (line.startsWith(u"identifier:") && path) {
            const QStringList parts = path->split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // At least a folder on the volume above the application, as /Volumes/Disk/Apps/Foo.app.
            const auto volume = LinuxPlaces::volumeOf(*path, volumeParents);
            const bool offline = (path->startsWith(QLatin1String("/Volumes/")) && parts.size() >= 4 &&
                                  !exists(QStringLiteral("/Volumes/") + parts.at(1))) ||
                                 (volume && volume->inside.size() >= 3 && !exists(volume->root));
            if (offline)
                ids.insert(trimmedHorizontal(line.mid(11)).toLower());
            path.reset();
        }
    }
    return ids;
}

} // namespace tidora
