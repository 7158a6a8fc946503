// SPDX-License-Identifier: GPL-3.0-or-later
// Why Final Cut Pro may not show templates that are installed: the layout of the template folders.
#include "features/addons/AddonScan.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "platform/CloudFolders.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace tidora::AddonScan {

namespace {

using Level = TemplateIssue::Level;

TemplateIssue issue(Level level, QString title, QString detail, QString fix, QStringList urls = {})
{
    TemplateIssue out;
    out.level = level;
    out.title = std::move(title);
    out.detail = std::move(detail);
    out.fix = std::move(fix);
    out.urls = std::move(urls);
    return out;
}

/// Plain order by Unicode scalar values (UTF-16 order differs above the surrogates).
bool scalarLess(const QString& a, const QString& b)
{
    return a.toUcs4() < b.toUcs4();
}

template <typename T> QStringList sortedKeys(const QMap<QString, T>& map)
{
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end(), scalarLess);
    return keys;
}

void diagnoseKind(const TemplateKindFolder& d, QList<TemplateIssue>& out)
{
    const QString kindFolder = TemplateRoots::folder(d.kind);
    QMap<QString, int> missing;
    for (const QString& name : d.looseFiles)
        missing[name] += 1;
    QMap<QString, bool> nested;
    QStringList deepCategories;
    int deep = 0;
    QList<std::pair<QString, TemplateRoot>> mixed = d.looseMixed;
    QStringList empty;
    QStringList emptyPaths;
    for (const TemplateCategory& c : d.categories) {
        if (c.shallow > 0)
            missing[c.name] += c.shallow;
        if (c.nested > 0 &&
            (TemplateRoots::loosely(c.name) || c.name.toLower().startsWith(QLatin1String("motion templates"))))
            nested[c.name] = true;
        if (c.deep > 0) {
            deep += c.deep;
            deepCategories << c.name;
        }
        mixed << c.mixed;
        if (!c.directTemplate)
            for (const QString& t : c.emptyFolders) {
                empty << c.name + QStringLiteral(" › ") + t;
                emptyPaths << c.path + QLatin1Char('/') + t;
            }
    }
    for (const QString& key : sortedKeys(missing))
        out << issue(
            Level::problem, L("카테고리 폴더가 빠졌어요: %1$@", key),
            L("%1$@ › %2$@ · 템플릿 %3$@개", kindFolder, key, Count(missing[key])),
            L("Final Cut Pro는 ‘%1$@ / 카테고리 / 템플릿’ 구조만 읽어요. 카테고리 폴더를 하나 만들어 그 안으로 "
              "옮기거나, Motion에서 열어 ‘다른 이름으로 저장’으로 카테고리를 정해 다시 게시하세요.",
              kindFolder),
            {d.path + QLatin1Char('/') + key});
    for (const QString& key : sortedKeys(nested))
        out << issue(Level::warning, L("폴더가 한 겹 더 들어갔어요: %1$@", key),
                     FS::tilde(d.path + QLatin1Char('/') + key),
                     L("‘%1$@’ 폴더 안의 내용을 한 단계 위(%2$@ 바로 아래)로 꺼내고, 비게 된 ‘%1$@’ 폴더는 지우세요.",
                       key, kindFolder),
                     {d.path + QLatin1Char('/') + key});
    if (deep > 0) {
        std::sort(deepCategories.begin(), deepCategories.end(), scalarLess);
        QStringList urls;
        for (const QString& c : deepCategories)
            urls << d.path + QLatin1Char('/') + c;
        out << issue(Level::info, L("깊이 들어 있는 템플릿 %1$@개", Count(deep)),
                     L("%1$@ › %2$@", kindFolder, deepCategories.join(QStringLiteral(", "))),
                     L("‘카테고리 / 템플릿’ 또는 ‘카테고리 / 테마 / 템플릿’보다 깊어요. Final Cut Pro에서 안 보이면 이 "
                       "구조로 옮겨 보세요."),
                     urls);
    }
    if (!mixed.isEmpty()) {
        // Loose files and categories are listed apart: path order makes "the first" one answer.
        std::stable_sort(mixed.begin(), mixed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const TemplateRoot first = mixed.first().second;
        QStringList parents;
        for (const auto& [path, kind] : mixed)
            if (const QString parent = path.section(QLatin1Char('/'), 0, -2); !parents.contains(parent))
                parents << parent;
        std::sort(parents.begin(), parents.end());
        out << issue(Level::problem, L("다른 종류의 템플릿이 섞여 있어요 (%1$@개)", Count(mixed.size())),
                     L("%1$@ 파일이 %2$@ 안에 있어요", TemplateRoots::label(first), kindFolder),
                     L("‘%1$@’ 안으로 옮기세요. 종류 폴더가 다르면 Final Cut Pro가 그 템플릿을 보여 주지 않아요.",
                       TemplateRoots::folder(first)),
                     parents.mid(0, 3));
    }
    if (!empty.isEmpty())
        out << issue(
            Level::warning, L("비어 있는 템플릿 폴더 %1$@개", Count(empty.size())),
            empty.mid(0, 3).join(QStringLiteral(", ")),
            L("복사가 중간에 끊겼을 수 있어요. 템플릿을 다시 복사하고, 끝날 때까지 기다린 뒤 Final Cut Pro를 다시 "
              "여세요."),
            emptyPaths.mid(0, 3));
}

void diagnoseLocation(const TemplateTree& tree, QList<TemplateIssue>& out)
{
    const QString& l = tree.root;
    if (FS::liesInCloud(l, CloudFolders::read()))
        out << issue(Level::warning, L("템플릿 폴더가 클라우드에 있어요"), FS::tilde(l),
                     L("동기화가 끝나기 전에는 템플릿이 비어 보일 수 있어요. 동기화 대상에서 빼 주세요."), {l});
    for (const TemplateStray& e : tree.strays) {
        if (e.loosely) {
            out << issue(Level::problem, L("폴더 이름이 달라요: %1$@", e.name), FS::tilde(e.path),
                         L("이름을 정확히 ‘%1$@’로 바꾸세요. 대소문자와 ‘.localized’까지 같아야 해요.",
                           TemplateRoots::folder(*e.loosely)),
                         {e.path});
        } else if (e.holdsTemplates) {
            out << issue(Level::problem, L("종류 폴더 밖에 있는 템플릿: %1$@", e.name), FS::tilde(e.path),
                         L("템플릿은 Effects·Titles·Transitions·Generators 폴더 중 알맞은 곳 안에 있어야 해요."),
                         {e.path});
        }
    }
    for (TemplateRoot kind : TemplateRoots::allCases)
        for (const TemplateKindFolder& d : tree.kinds)
            if (d.kind == kind)
                diagnoseKind(d, out);
}

} // namespace

QList<TemplateIssue> diagnose(const QList<TemplateTree>& locations, const QStringList& pluginNames,
                              const QList<PluginKitEntry>& missingPlugins, const TemplateTree& systemLocation)
{
    QList<TemplateIssue> out;
    QStringList lastNames;
    for (const TemplateTree& tree : locations)
        lastNames << tree.root.section(QLatin1Char('/'), -1);
    if (lastNames.contains(QStringLiteral("Motion Templates")) &&
        lastNames.contains(QStringLiteral("Motion Templates.localized"))) {
        QStringList urls;
        for (const TemplateTree& tree : locations)
            urls << tree.root;
        out << issue(
            Level::warning, L("템플릿 폴더가 두 개 있어요"),
            L("동영상 폴더에 ‘Motion Templates’와 ‘Motion Templates.localized’가 함께 있어요. Finder에서는 이름이 "
              "똑같이 보여요."),
            L("Final Cut Pro는 한쪽만 읽을 수 있어요. 한 폴더로 모으고 다른 하나는 지우세요."), urls);
    }
    for (const TemplateTree& tree : locations)
        diagnoseLocation(tree, out);

    if (systemLocation.exists) {
        QSet<QString> mine;
        for (const TemplateTree& tree : locations)
            for (const QString& file : tree.templateFiles())
                mine.insert(file.section(QLatin1Char('/'), -1).toLower());
        QStringList duplicates;
        for (const QString& file : systemLocation.templateFiles())
            if (mine.contains(file.section(QLatin1Char('/'), -1).toLower()))
                duplicates << file;
        if (!duplicates.isEmpty()) {
            QStringList names;
            for (const QString& file : duplicates.mid(0, 3))
                names << file.section(QLatin1Char('/'), -1);
            out << issue(Level::warning, L("같은 이름의 템플릿이 두 곳에 있어요 (%1$@개)", Count(duplicates.size())),
                         names.join(QStringLiteral(", ")),
                         L("내 계정과 모든 사용자 위치에 같은 템플릿이 있으면 한쪽만 보일 수 있어요. 쓰지 않는 쪽을 "
                           "지우세요."),
                         duplicates.mid(0, 3));
        }
    }
    for (const PluginKitEntry& entry : missingPlugins)
        out << issue(Level::warning, L("앱은 없는데 등록만 남은 플러그인: %1$@", entry.parentName.value_or(entry.id)),
                     entry.path,
                     L("Mac을 재시동하면 대부분 정리돼요. 계속 보이면 그 플러그인을 만든 회사의 제거 도구를 쓰세요."));
    if (!pluginNames.isEmpty())
        out << issue(Level::info, L("이펙트 플러그인이 설치돼 있어요 (%1$@개)", Count(pluginNames.size())),
                     Fmt::list(pluginNames, 4),
                     L("템플릿을 제대로 넣었는데도 이펙트만 안 보이면, 이런 플러그인이 목록을 불러오는 걸 방해했을 수 "
                       "있어요. 쓰지 않는 플러그인을 휴지통으로 옮기고 Final Cut Pro를 다시 여세요."));
    std::stable_sort(out.begin(), out.end(),
                     [](const TemplateIssue& a, const TemplateIssue& b) { return a.level < b.level; });
    return out;
}

} // namespace tidora::AddonScan
