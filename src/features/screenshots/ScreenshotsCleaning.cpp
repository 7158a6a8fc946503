// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ScreenshotsCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

namespace tidora::ScreenshotsCleaning {

QList<Shot> chosen(const QList<Shot>& shots)
{
    QList<Shot> out;
    for (const Shot& shot : shots)
        if (shot.selected)
            out << shot;
    return out;
}

CleanRequest request(const QList<Shot>& chosen, std::function<void(const QSet<QString>&)> onComplete)
{
    CleanRequest r;
    qint64 total = 0;
    for (const Shot& shot : chosen) {
        total += shot.size;
        CleanTarget target;
        target.url = shot.url;
        target.size = shot.size;
        r.targets << target;
    }
    const Count count(chosen.size());
    r.title = L("스크린샷 %1$@장을 지울까요?", count);
    r.message = L("총 %1$@를 휴지통으로 옮겨요.", Fmt::size(total));
    r.symbol = QStringLiteral("camera.viewfinder");
    Consequence tidy;
    tidy.risk = Risk::safe;
    tidy.text = L("데스크탑이 깔끔해져요. 필요한 스크린샷이 있다면 체크를 풀어 주세요.");
    r.consequences << tidy;
    r.historySymbol = QStringLiteral("camera.viewfinder");
    r.setHistoryTitle(Lt("스크린샷 정리"));
    // The bare count reads as a number alone in languages without a counter word.
    r.setHistoryDetail(Lt("스크린샷 %1$@장", count));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::ScreenshotsCleaning
