// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewCleaning.h"

#include "core/Background.h"
#include "core/FS.h"
#include "core/Fmt.h"
#include "core/Guarded.h"
#include "core/Localization.h"
#include "core/Preflight.h"
#include "features/AppModel.h"
#include "features/backups/BackupStore.h"
#include "features/caches/CacheStore.h"
#include "features/developer/CatalogStore.h"
#include "features/downloads/DownloadsStore.h"
#include "features/finalcut/FCPStore.h"
#include "features/leftovers/OrphanStore.h"
#include "features/review/ReviewStore.h"
#include "features/screenshots/ScreenshotsStore.h"

#include <QCoroFuture>
#include <QDir>
#include <algorithm>
#include <utility>

namespace tidora::ReviewCleaning {

namespace {

// Turns the selection of a finished review into one CleanRequest. request() gathers the chosen
// items' targets, total, consequence lines and the owners that hold targets back, then attaches a
// pre-flight and a completion callback that run later. The pre-flight keeps the selection as it
// stood when the request was built, but reads the developer catalogue afresh. Both callbacks reach
// the model through a Guarded handle and test it first, because the model may be gone by then.
constexpr int kConsequenceLines = 6;

// These must match the ids ReviewGroups builds. If one side changes alone, the pre-flight no
// longer recognises the items and has nothing to refuse for.
const QString kFcpPrefix = QStringLiteral("fcp-");
const QString kDevPrefix = QStringLiteral("dev-");

// Takes its arguments by value, since the coroutine outlives the call that starts it. No value
// means nothing stands in the way; a string is the sentence that explains the refusal.
QCoro::Task<std::optional<QString>> preflight(QList<ReviewItem> chosen, Guarded<AppModel> model, RunningSource running)
{
    const bool fcpChosen =
        std::any_of(chosen.cbegin(), chosen.cend(), [](const ReviewItem& i) { return i.id.startsWith(kFcpPrefix); });
    QSet<QString> devIds;
    for (const ReviewItem& i : chosen)
        if (i.id.startsWith(kDevPrefix))
            devIds.insert(i.id.mid(kDevPrefix.size()));
    // The catalogue as it stands now: an entry gone since the request was made closes nothing.
    QStringList quitFirst;
    if (!model.lost())
        for (const CatalogItem& entry : model->dev().items())
            if (devIds.contains(entry.id()))
                quitFirst << entry.quitFirst;

    // The bundles' names are read with the processes, off the window's thread.
    auto looking = Background::run([running, quitFirst, fcpChosen] {
        // One snapshot serves both checks, so they judge the same moment. The lambda holds copies
        // only and never touches the model from the pool.
        const RunningApps apps = running();
        return std::make_pair(fcpChosen && FCPStore::fcpRunning(apps), Preflight::runningApps(quitFirst, apps));
    });
    const std::pair<bool, QStringList> open = co_await looking;
    // Final Cut Pro comes first: when both checks fail, only its sentence is returned.
    if (open.first)
        co_return L("Final Cut Pro가 열려 있어요. 종료한 뒤 다시 시도해 주세요.");
    if (open.second.isEmpty())
        co_return std::nullopt;
    co_return Preflight::sentence(open.second);
}

} // namespace

QHash<QString, QList<RunningOwner>> skipWhileRunning(const QList<CleanTarget>& targets, const QList<CacheItem>& caches)
{
    QHash<QString, QList<RunningOwner>> skip;
    for (const CleanTarget& target : targets) {
        const QString outer = QDir::cleanPath(target.url);
        // The slash keeps siblings apart: for target /a/Foo, /a/Foo/x matches and /a/FooBar does
        // not.
        const QString prefix = outer + QLatin1Char('/');
        QList<RunningOwner> owners;
        bool any = false;
        // A running application's folder nested inside the target keeps the whole target in place.
        for (const CacheItem& c : caches) {
            const QString path = QDir::cleanPath(c.url);
            if (path != outer && !path.startsWith(prefix))
                continue;
            any = true;
            for (const RunningOwner& owner : c.owners())
                if (!owners.contains(owner))
                    owners << owner;
        }
        // Tests for a matching folder, not for owners: a folder without owners still gives its
        // target an entry, with an empty list.
        if (!any)
            continue;
        QList<RunningOwner>& entry = skip[target.url];
        for (const RunningOwner& owner : std::as_const(owners))
            if (!entry.contains(owner))
                entry << owner;
    }
    return skip;
}

std::optional<CleanRequest> request(AppModel& model, RunningSource running)
{
    const QList<ReviewItem> chosen = model.review().selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    if (!running)
        running = [] { return RunningApps::snapshot(); };

    CleanRequest r;
    QList<CleanTarget> all;
    QStringList titles;
    for (const ReviewItem& i : chosen) {
        all << i.targets;
        titles << i.title;
    }
    // Nested targets go before the sum, so nothing counts twice: a 100 MB folder chosen with its
    // own 30 MB subfolder totals 100 MB.
    r.targets = FS::outermost(all, [](const CleanTarget& t) { return t.url; });
    qint64 total = 0;
    for (const CleanTarget& t : std::as_const(r.targets))
        total += t.size;

    const qsizetype count = chosen.size();
    r.title = L("%1$@를 정리할까요?", Fmt::size(total));
    r.message = L("검토에서 고른 %1$@가지를 휴지통으로 옮겨요.", Count(count));
    r.symbol = QStringLiteral("magnifyingglass");
    // Graver lines first, so a selected danger item is never the one the footnote stands for.
    QList<ReviewItem> graver = chosen;
    // Stable, so items of equal grade keep the review's order.
    std::stable_sort(graver.begin(), graver.end(), [](const ReviewItem& a, const ReviewItem& b) {
        return Risks::number(a.risk) > Risks::number(b.risk);
    });
    for (const ReviewItem& i : graver.mid(0, kConsequenceLines)) {
        Consequence c;
        c.risk = i.risk;
        c.text = i.consequence;
        r.consequences << c;
    }
    // With eight items chosen, six get a line and the footnote speaks of the other two.
    if (count > kConsequenceLines)
        r.footnote = L("외 %1$@가지도 함께 정리해요.", Count(count - kConsequenceLines));
    r.historySymbol = QStringLiteral("magnifyingglass");
    r.setHistoryTitle(Lt("검토 결과 정리"));
    r.historyDetail = Fmt::list(titles, 3);
    r.confirmLabel = L("휴지통으로 이동");
    r.skipWhileRunning = skipWhileRunning(r.targets, model.caches().items());

    const Guarded<AppModel> guard(&model);
    r.preflight = [chosen, guard, running] { return preflight(chosen, guard, running); };
    r.preflightQuits = false;
    // Each store drops what it listed among the moved paths, so the screens agree without a new
    // scan.
    r.onComplete = [guard](const QSet<QString>& moved) {
        if (guard.lost())
            return;
        guard->review().remove(moved);
        guard->caches().remove(moved);
        guard->downloads().remove(moved);
        guard->screenshots().remove(moved);
        guard->orphans().remove(moved);
        guard->backups().remove(moved);
    };
    return r;
}

void clean(AppModel& model)
{
    if (auto r = request(model))
        model.setRequest(*r);
}

} // namespace tidora::ReviewCleaning
