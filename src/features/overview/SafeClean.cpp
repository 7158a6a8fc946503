// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SafeClean.h"

#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/caches/CacheStore.h"
#include "features/downloads/DownloadsStore.h"

#include <QDir>

namespace tidora::SafeClean {

namespace {
template <typename Item> QList<Item> selected(const QList<Item>& items)
{
    QList<Item> out;
    for (const Item& item : items)
        if (item.selected)
            out << item;
    return out;
}

template <typename Item> qint64 sizeOf(const QList<Item>& items)
{
    qint64 total = 0;
    for (const Item& item : items)
        total += item.size;
    return total;
}

// The target at or above `path`, if any.
const CleanTarget* holder(const QString& path, const QList<CleanTarget>& targets)
{
    const QString clean = QDir::cleanPath(path);
    for (const CleanTarget& t : targets) {
        const QString outer = QDir::cleanPath(t.url);
        if (clean == outer || clean.startsWith(outer + QLatin1Char('/')))
            return &t;
    }
    return nullptr;
}
} // namespace

qint64 Choice::total() const
{
    return sizeOf(caches) + sizeOf(downloads);
}

Choice chosen(const QList<CacheItem>& cleanable, const QList<DLItem>& safe)
{
    return Choice{selected(cleanable), selected(safe)};
}

Choice of(const AppModel& model)
{
    return chosen(model.caches().cleanable(), model.downloads().safe());
}

QHash<QString, QList<RunningOwner>> skipMap(const QList<CacheItem>& caches, const QList<CleanTarget>& targets)
{
    QHash<QString, QList<RunningOwner>> map;
    for (const CacheItem& item : caches) {
        const CleanTarget* target = holder(item.url, targets);
        const QString key = target ? target->url : item.url;
        QList<RunningOwner>& owners = map[key];
        for (const RunningOwner& owner : item.owners())
            if (!owners.contains(owner))
                owners << owner;
    }
    return map;
}

CleanRequest request(const Choice& choice, std::function<void(const QSet<QString>&)> onComplete)
{
    CleanRequest r;
    if (!choice.caches.isEmpty()) {
        Consequence c;
        c.risk = Risk::safe;
        c.text = L("%1$@곳의 캐시 %2$@가 지워져요. 앱이 필요할 때 다시 만들어요.", Count(choice.caches.size()),
                   Fmt::size(sizeOf(choice.caches)));
        r.consequences << c;
    }
    if (!choice.downloads.isEmpty()) {
        Consequence c;
        c.risk = Risk::safe;
        c.text = L("이미 설치했거나 압축을 푼 다운로드 파일 %1$@개가 지워져요.", Count(choice.downloads.size()));
        r.consequences << c;
    }

    QList<CleanTarget> targets;
    for (const CacheItem& item : choice.caches)
        targets << CleanTarget{item.url, item.size, std::nullopt, std::nullopt, std::nullopt};
    // An archive goes only while the folder it was extracted into is still there.
    for (const DLItem& item : choice.downloads)
        targets << CleanTarget{item.url, item.size, std::nullopt, std::nullopt, item.requiresPath};
    r.targets = FS::outermost(targets, [](const CleanTarget& t) { return t.url; });
    qint64 total = 0;
    for (const CleanTarget& t : r.targets)
        total += t.size;

    r.title = L("%1$@를 정리할까요?", Fmt::size(total));
    r.message = L("‘지워도 됨’ 항목만 골랐어요.");
    r.symbol = QStringLiteral("sparkles");
    r.footnote = L("실행 중인 앱의 임시 파일과 설치 여부를 모르는 파일은 건너뛰어요.");
    r.historySymbol = QStringLiteral("sparkles");
    r.setHistoryTitle(Lt("안전한 항목 정리"));
    r.setHistoryDetail(
        Lt("앱 임시 파일 %1$@개 · 다운로드 %2$@개", Count(choice.caches.size()), Count(choice.downloads.size())));
    r.confirmLabel = L("휴지통으로 이동");
    r.skipWhileRunning = skipMap(choice.caches, r.targets);
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::SafeClean
