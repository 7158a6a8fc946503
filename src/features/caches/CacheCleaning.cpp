// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

#include <algorithm>

namespace tidora::CacheCleaning {

namespace {
// What the select-all box takes: a folder only unsure of its owner is chosen one by one.
bool choosable(const CacheItem& item)
{
    return item.risk == Risk::safe && !item.running;
}
} // namespace

QList<CacheItem> chosen(const QList<CacheItem>& items)
{
    QList<CacheItem> out;
    for (const CacheItem& item : items)
        if (item.selected && !item.running)
            out << item;
    return out;
}

SectionState sectionState(const QList<CacheItem>& section)
{
    SectionState state;
    const bool anyChoosable = std::any_of(section.cbegin(), section.cend(), choosable);
    state.allChosen = anyChoosable && std::all_of(section.cbegin(), section.cend(), [](const CacheItem& item) {
                          return !choosable(item) || item.selected;
                      });
    state.anyChosen =
        std::any_of(section.cbegin(), section.cend(), [](const CacheItem& item) { return item.selected; });
    return state;
}

QList<CacheItem> pressSelectAll(QList<CacheItem> items, const QList<CacheItem>& section)
{
    QSet<QString> paths;
    for (const CacheItem& item : section)
        paths.insert(item.url);
    const bool clear = sectionState(section).allChosen;
    for (CacheItem& item : items) {
        if (!paths.contains(item.url))
            continue;
        item.selected = clear ? false : item.selected || choosable(item);
    }
    return items;
}

CleanRequest request(const QList<CacheItem>& chosen, std::function<void(const QSet<QString>&)> onComplete)
{
    qint64 total = 0;
    QStringList names;
    CleanRequest r;
    for (const CacheItem& item : chosen) {
        total += item.size;
        names << item.appName;
        CleanTarget target;
        target.url = item.url;
        target.size = item.size;
        r.targets << target;
        r.skipWhileRunning[item.url] += item.owners();
    }

    Consequence slower;
    slower.risk = Risk::safe;
    slower.text = L("다음에 앱을 열 때 처음 한 번은 조금 느릴 수 있어요. 로그인 정보와 설정은 그대로 남아요.");
    r.consequences << slower;
    if (std::any_of(chosen.cbegin(), chosen.cend(), [](const CacheItem& i) { return i.kind == CacheKind::log; })) {
        Consequence logs;
        logs.risk = Risk::safe;
        logs.text = L("로그가 지워지면 이전 문제 기록을 볼 수 없어요. 앱 동작에는 영향 없어요.");
        r.consequences << logs;
    }
    if (std::any_of(chosen.cbegin(), chosen.cend(), [](const CacheItem& i) { return i.risk != Risk::safe; })) {
        Consequence unsure;
        unsure.risk = Risk::check;
        unsure.text = L("어느 앱의 캐시인지 확실하지 않은 폴더가 지워져요. 캐시라서 큰 위험은 없어요.");
        r.consequences << unsure;
    }

    r.title = L("캐시 %1$@를 정리할까요?", Fmt::size(total));
    r.message = L("%1$@곳의 폴더를 휴지통으로 옮겨요.", Count(chosen.size()));
    r.symbol = QStringLiteral("shippingbox");
    r.historySymbol = QStringLiteral("shippingbox");
    r.setHistoryTitle(Lt("캐시 정리"));
    r.setHistoryDetail(LocText::list(names, 3));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::CacheCleaning
