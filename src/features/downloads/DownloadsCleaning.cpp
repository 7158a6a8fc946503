// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/DownloadsCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

namespace tidora::DownloadsCleaning {

QList<DLItem> chosen(const QList<DLItem>& items)
{
    QList<DLItem> list;
    for (const DLItem& item : items)
        if (item.selected)
            list << item;
    return list;
}

SectionBox sectionBox(const QList<DLItem>& group)
{
    SectionBox box;
    QSet<QString> safe;
    QSet<QString> all;
    bool anyChosen = false;
    bool allSafeChosen = true;
    for (const DLItem& item : group) {
        all.insert(item.url);
        anyChosen = anyChosen || item.selected;
        if (item.risk == Risk::safe) {
            safe.insert(item.url);
            allSafeChosen = allSafeChosen && item.selected;
        }
    }
    box.isOn = !safe.isEmpty() && allSafeChosen;
    box.isPartial = anyChosen && !box.isOn;
    // On: clears the whole group, risky items ticked by hand included. Otherwise: ticks the safe ones.
    box.pressPaths = box.isOn ? all : safe;
    box.selectOnPress = !box.isOn;
    return box;
}

QString barText(const QList<DLItem>& chosen)
{
    if (chosen.isEmpty())
        return L("선택한 항목이 없어요. 지울 파일을 체크해 주세요");
    qsizetype risky = 0;
    for (const DLItem& item : chosen)
        risky += item.risk != Risk::safe;
    const QString count = L("%1$@개 선택", Count(chosen.size()));
    return risky == 0 ? count + L(" · 모두 지워도 되는 항목이에요")
                      : count + L(" · 확인이 필요한 항목 %1$@개 포함", Count(risky));
}

CleanRequest request(const QList<DLItem>& items, std::function<void(const QSet<QString>&)> onComplete)
{
    qint64 total = 0;
    int installed = 0;
    int extracted = 0;
    for (const DLItem& item : items) {
        total += item.size;
        installed += item.group == DLGroup::installer && item.risk == Risk::safe;
        extracted += item.group == DLGroup::archive && item.risk == Risk::safe;
    }

    CleanRequest r;
    if (installed > 0)
        r.consequences.append(
            {QUuid::createUuid(), Risk::safe,
             L("이미 설치한 앱의 설치 파일 %1$@개가 지워져요. 앱은 그대로예요.", Count(installed))});
    if (extracted > 0)
        r.consequences.append(
            {QUuid::createUuid(), Risk::safe,
             L("압축을 이미 푼 파일 %1$@개가 지워져요. 풀어 둔 폴더는 그대로예요.", Count(extracted))});
    for (const DLItem& item : items) {
        if (item.risk != Risk::safe)
            r.consequences.append({QUuid::createUuid(), item.risk,
                                   item.url.section(QLatin1Char('/'), -1) + QStringLiteral(": ") + item.warn});
        CleanTarget target;
        target.url = item.url;
        target.size = item.size;
        target.requiresPath = item.requiresPath;
        r.targets << target;
    }
    r.title = L("다운로드 파일 %1$@개를 정리할까요?", Count(items.size()));
    r.message = L("총 %1$@를 휴지통으로 옮겨요.", Fmt::size(total));
    r.symbol = QStringLiteral("arrow.down.circle");
    r.historySymbol = QStringLiteral("arrow.down.circle");
    r.setHistoryTitle(Lt("다운로드 폴더 정리"));
    r.setHistoryDetail(Lt("%1$@개 항목", Count(items.size())));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::DownloadsCleaning
