// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotGathering.h"

#include "core/AppPaths.h"
#include "core/Background.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/AppModel.h"
#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotCollect.h"

#include <QCoroFuture>

namespace tidora::ShotGathering {

namespace {
// The words entries saved before the folder was named as the desktop names it still hold: the
// tables keep them so those entries read in every language.
[[maybe_unused]] LocText shotsEarlierDetail(Count moved)
{
    return Lt("%1$@장 → 사진/스크린샷", moved);
}
} // namespace

QCoro::Task<> gather(Guarded<AppModel> model, QList<Shot> chosen)
{
    if (model.lost() || chosen.isEmpty())
        co_return;
    ScreenshotsStore& store = model->screenshots();
    if (!store.beginGathering())
        co_return;
    model->show(Toast::make(L("스크린샷을 모으는 중…"), Toast::Style::progress));
    QList<ShotCollect::Item> items;
    for (const Shot& shot : chosen)
        items << ShotCollect::Item{shot.url, shot.date, shot.size};
    const QString collection = ShotCollect::folder(AppPaths::home());
    model->setCleaningCount(model->cleaningCount() + 1);

    // Named, not a temporary inside the co_await: g++ 12 destroys such temporaries twice.
    auto work = Background::run(
        [items, collection, mover = store.mover()] { return ShotCollect::run(items, collection, mover); });
    const ShotCollect::Result result = co_await work;
    if (model.lost())
        co_return; // the process is ending; the model took the stores with it

    if (result.moved.isEmpty()) {
        model->show(Toast::make(L("옮기지 못했어요 · 권한을 확인해 주세요"), Toast::Style::warning));
    } else {
        HistoryEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = QDateTime::currentDateTime();
        entry.symbol = QStringLiteral("folder");
        entry.titleText = Lt("스크린샷 모으기");
        entry.title = entry.titleText->render();
        const Count moved(result.moved.size());
        // The folder is named as it is on this disk, in whatever language the desktop gave it.
        const QString shown = ShotCollect::shownName(collection, AppPaths::home());
        entry.detailText = Lt("%1$@장 → %2$@", moved, shown);
        entry.detail = entry.detailText->render();
        entry.files = result.moved;
        model->history().upsert(entry);

        QSet<QString> paths;
        for (const TrashedFile& file : result.moved)
            paths.insert(file.original);
        store.remove(paths);
        model->didClean(paths);
        if (result.failed > 0)
            model->show(Toast::make(L("%1$@장을 모았고 %2$@장은 옮기지 못했어요", moved, Count(result.failed)),
                                    Toast::Style::warning, entry.id));
        else
            model->show(Toast::make(L("%1$@장을 %2$@ 폴더로 모았어요", moved, shown), Toast::Style::success, entry.id));
    }
    model->setCleaningCount(model->cleaningCount() - 1);
    store.endGathering();
}

} // namespace tidora::ShotGathering
