// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/Orphan.h"

#include "core/FS.h"
#include "core/Localization.h"
#include "platform/AppSources.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace tidora {

namespace {
// Plain, case-sensitive substring tests on the whole path.
bool containsAny(const QString& path, std::initializer_list<const char*> markers)
{
    return std::any_of(markers.begin(), markers.end(),
                       [&](const char* marker) { return path.contains(QLatin1String(marker)); });
}

bool below(const QString& path, const QString& folder)
{
    return path.size() > folder.size() + 1 && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

// The home's counterparts of the Library folders, by where the path lies.
enum class LinuxPlace { none, sandbox, autostart, launcher, cache, config, state, data };

LinuxPlace linuxPlace(const QString& path)
{
    const AppSources s = AppSources::userPlaces();
    if (below(path, s.home + QStringLiteral("/.var/app")) || below(path, s.home + QStringLiteral("/snap")))
        return LinuxPlace::sandbox;
    if (below(path, s.userAutostart()))
        return LinuxPlace::autostart;
    if (below(path, s.userApplications()))
        return LinuxPlace::launcher;
    if (below(path, s.cacheHome))
        return LinuxPlace::cache;
    if (below(path, s.configHome))
        return LinuxPlace::config;
    if (below(path, s.stateHome))
        return LinuxPlace::state;
    if (below(path, s.dataHome))
        return LinuxPlace::data;
    return LinuxPlace::none;
}

qint64 sum(const QList<CleanTarget>& targets)
{
    qint64 total = 0;
    for (const CleanTarget& t : targets)
        total += t.size;
    return total;
}
} // namespace

Orphan Orphan::measured(const QStringList& paths, ScanSizes* sizes, const CloudFolders& cloud)
{
    Orphan orphan;
    for (const QString& path : paths) {
        if (FS::liesInCloud(path, cloud))
            continue;
        const qint64 size = FS::size(path, sizes);
        if (size <= 0)
            continue;
        CleanTarget target;
        target.url = path;
        target.size = size;
        (!isContainer(path) && isDisposable(path) ? orphan.files : orphan.kept) << target;
    }
    const auto bySize = [](const CleanTarget& a, const CleanTarget& b) { return a.size > b.size; };
    std::stable_sort(orphan.files.begin(), orphan.files.end(), bySize);
    std::stable_sort(orphan.kept.begin(), orphan.kept.end(), bySize);
    return orphan;
}

bool Orphan::provesApp(const QString& path)
{
    return containsAny(path, {"/Library/Saved Application State/", "/Library/Containers/", "/Library/Group Containers/",
                              "/Library/WebKit/"});
}

bool Orphan::isDisposable(const QString& path)
{
    if (containsAny(path, {"/Library/Caches/", "/Library/Logs/", "/Library/HTTPStorages/", "/Library/WebKit/",
                           "/Library/Saved Application State/", "/Library/LaunchAgents/"}))
        return true;
    const LinuxPlace place = linuxPlace(path);
    return place == LinuxPlace::cache || place == LinuxPlace::autostart || place == LinuxPlace::launcher;
}

bool Orphan::isContainer(const QString& path)
{
    return containsAny(path, {"/Library/Containers/", "/Library/Group Containers/"}) ||
           linuxPlace(path) == LinuxPlace::sandbox;
}

QString Orphan::label(const QString& path)
{
    // The first rule that matches decides: "/Group Containers/" before "/Containers/".
    static const struct {
        const char* marker;
        const char* other;
        const char* text;
    } rules[] = {
        {"/Application Support/", nullptr, "앱 지원 파일"},
        {"/Caches/", nullptr, "캐시"},
        {"/Preferences/", nullptr, "환경설정"},
        {"/Group Containers/", nullptr, "공유 보관함"},
        {"/Containers/", nullptr, "데이터 보관함"},
        {"/Saved Application State/", nullptr, "창 상태"},
        {"/HTTPStorages/", "/WebKit/", "웹 데이터"},
        {"/Logs/", nullptr, "로그"},
        {"/LaunchAgents/", nullptr, "자동 실행 설정"},
    };
    for (const auto& rule : rules)
        if (path.contains(QLatin1String(rule.marker)) || (rule.other && path.contains(QLatin1String(rule.other))))
            return L(rule.text);
    switch (linuxPlace(path)) {
    case LinuxPlace::sandbox:
        return L("데이터 보관함");
    case LinuxPlace::autostart:
        return L("자동 실행 설정");
    case LinuxPlace::launcher:
        return L("기타");
    case LinuxPlace::cache:
        return L("캐시");
    case LinuxPlace::config:
        return L("설정");
    case LinuxPlace::state:
        return L("앱 상태");
    case LinuxPlace::data:
        return L("앱 데이터");
    case LinuxPlace::none:
        break;
    }
    return L("기타");
}

QString Orphan::kinds() const
{
    QStringList labels;
    for (const QList<CleanTarget>* list : {&files, &kept})
        for (const CleanTarget& t : *list) {
            const QString l = label(t.url);
            if (!labels.contains(l))
                labels << l;
        }
    std::sort(labels.begin(), labels.end());
    return labels.join(QStringLiteral(" · "));
}

qint64 Orphan::filesSize() const
{
    return sum(files);
}

qint64 Orphan::keptSize() const
{
    return sum(kept);
}

} // namespace tidora
