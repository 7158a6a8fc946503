// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/largefiles/LargeFilesCleaning.h"

#include "core/Fmt.h"
#include "core/Localization.h"

namespace tidora::LargeFilesCleaning {

QList<LargeFile> chosen(const QList<LargeFile>& files)
{
    QList<LargeFile> out;
    for (const LargeFile& file : files)
        if (file.selected)
            out << file;
    return out;
}

CleanRequest request(const QList<LargeFile>& chosen, std::function<void(const QSet<QString>&)> onComplete)
{
    CleanRequest r;
    qint64 total = 0;
    QStringList names;
    Risk highest = Risk::safe;
    for (const LargeFile& file : chosen) {
        total += file.size;
        names << file.name();
        if (Risks::number(file.risk) > Risks::number(highest))
            highest = file.risk;
        CleanTarget target;
        target.url = file.url;
        target.size = file.size;
        r.targets << target;
    }
    const Count count(chosen.size());
    r.title = L("큰 파일 %1$@개를 지울까요?", count);
    r.message = L("총 %1$@를 휴지통으로 옮겨요.", Fmt::size(total));
    r.symbol = QStringLiteral("doc.text.magnifyingglass");
    Consequence gone;
    gone.risk = highest;
    gone.text = L(
        "고른 파일 %1$@개가 휴지통으로 옮겨져요. 다른 곳에 사본이 없다면 휴지통을 비운 뒤엔 되찾을 수 없어요.", count);
    r.consequences << gone;
    r.historySymbol = QStringLiteral("doc.text.magnifyingglass");
    r.setHistoryTitle(Lt("대용량 파일 정리"));
    r.setHistoryDetail(LocText::list(names, 2));
    r.confirmLabel = L("휴지통으로 이동");
    r.onComplete = std::move(onComplete);
    return r;
}

} // namespace tidora::LargeFilesCleaning
