// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/LeftoversCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

#include <algorithm>

namespace tidora::LeftoversCleaning {

bool isChosen(const Orphan& orphan)
{
    return (orphan.selected && !orphan.files.isEmpty()) || (orphan.dataSelected && !orphan.kept.isEmpty());
}

QList<Orphan> chosen(const QList<Orphan>& items)
{
    QList<Orphan> out;
    for (const Orphan& orphan : items)
        if (isChosen(orphan))
            out << orphan;
    return out;
}

qint64 chosenSize(const QList<Orphan>& orphans)
{
    qint64 total = 0;
    for (const Orphan& orphan : orphans) {
        if (orphan.selected)
            total += orphan.filesSize();
        if (orphan.dataSelected)
            total += orphan.keptSize();
    }
    return total;
}

QList<CleanTarget> targets(const QList<Orphan>& orphans)
{
    QList<CleanTarget> out;
    for (const Orphan& orphan : orphans) {
        if (orphan.selected)
            out << orphan.files;
        if (orphan.dataSelected)
            out << orphan.kept;
    }
    return out;
}

CleanRequest request(const QList<Orphan>& chosen, std::function<void(const QSet<QString>&)> onComplete)
{
    CleanRequest r;
    r.targets = targets(chosen);
    QStringList names;
    for (const Orphan& orphan : chosen)
        names << orphan.name;
    r.title = L("지운 앱의 흔적 %1$@를 정리할까요?", Fmt::size(chosenSize(chosen)));
    r.message = L("%1$@개 앱이 남긴 파일 %2$@개를 휴지통으로 옮겨요.", Count(chosen.size()),
                  Count(r.targets.size()));
    r.symbol = QStringLiteral("app.dashed");
    Consequence unaffected;
    unaffected.risk = Risk::safe;
    unaffected.text = L("지금 쓰는 앱에는 아무 영향이 없어요.");
    r.consequences << unaffected;
    // An application's own data may hold what the user made in it: that is not safe to call safe.
    if (std::any_of(chosen.cbegin(), chosen.cend(),
                    [](const Orphan& o) { return o.dataSelected && !o.kept.isEmpty(); })) {
        Consequence data;
        data.risk = Risk::check;
        data.text = L("그 앱에서 만든 대화·메모·설정이 들어 있을 수 있어요. 앱을 다시 설치할 거라면 두세요.");
        r.consequences << data;
    }
    r.historySymbol = QStringLiteral("app.dashed");
    r.setHistoryTitle(Lt("지운 앱 찌꺼기 정리"));
    r.setHistoryDetail(LocText::list(names, 3));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::LeftoversCleaning
