// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonRequests.h"

#include "core/Background.h"
#include "core/Fmt.h"
#include "core/Localization.h"
#include "core/Preflight.h"
#include "features/addons/AddonScan.h"
#include "features/addons/AddonStore.h"

#include <QCoroFuture>
#include <algorithm>

namespace tidora::AddonRequests {

namespace {

// Turns a selection of add-ons or leftover files into a clean request with its targets, warnings
// and history texts. removal() and leftovers() each fill in their own part and then hand the
// request to finish(), which attaches the check before the move and the store update after it.
// That check is this coroutine: it lists the running video hosts on the background pool and yields
// a sentence naming them, or nothing when none runs. It takes `running` by value because the
// coroutine outlives the call that started it.
QCoro::Task<std::optional<QString>> refuseWhileHostsRun(RunningSource running)
{
    auto looking = Background::run([running] { return AddonScan::runningHosts(running()); });
    const QStringList names = co_await looking;
    if (names.isEmpty())
        co_return std::nullopt;
    co_return Preflight::sentence(names);
}

Consequence check(const QString& text)
{
    Consequence c;
    c.risk = Risk::check;
    c.text = text;
    return c;
}

// The request may outlive the store, so the callback holds a guarded pointer and tests it before
// use. Only the paths reported as moved are removed, so items that stayed behind remain listed.
void finish(CleanRequest& r, QPointer<AddonStore> store, RunningSource running)
{
    r.confirmLabel = L("휴지통으로 이동");
    // The applications are looked up when the check runs, not when the request is built, so a host
    // started or quit in between is taken into account.
    r.preflight = [running] { return refuseWhileHostsRun(running); };
    r.preflightQuits = false;
    r.onComplete = [store](const QSet<QString>& moved) {
        if (store && !moved.isEmpty())
            store->remove(moved);
    };
}

} // namespace

CleanRequest removal(const QList<MediaAddon>& items, const QString& title, QPointer<AddonStore> store,
                     RunningSource running)
{
    CleanRequest r;
    bool templates = false;
    bool plugins = false;
    bool adobePlugins = false;
    bool adobeTemplates = false;
    bool system = false;
    int templateCount = 0;
    qint64 total = 0;
    QStringList names;
    // The flags collect what occurs anywhere in the selection, so each warning below appears at
    // most once however many items cause it.
    for (const MediaAddon& item : items) {
        using Case = AddonKind::Case;
        templates |= item.kind.isTemplate();
        plugins |= item.kind.what == Case::fxFactory || item.kind.what == Case::fxPlug;
        adobePlugins |= item.kind.what == Case::adobePlugin;
        adobeTemplates |= item.kind.what == Case::adobeTemplate;
        system |= item.system;
        // Counts the templates inside each category, not the categories: two items holding 12 and
        // 5 templates give 17.
        if (item.kind.isTemplate())
            templateCount += item.count;
        total += item.size;
        names << item.name;
        // value() gives 0 where a target has no measured size, so a shorter size list does not
        // read past its end.
        for (qsizetype i = 0; i < item.targets.size(); ++i)
            // Each target as the scan measured it, so the history records what really moved.
            r.targets << CleanTarget{item.targets[i], item.targetSizes.value(i), {}, {}, {}};
    }
    if (templates)
        r.consequences << check(
            L("템플릿 %1$@개가 Final Cut Pro·Motion 목록에서 사라져요. 이 템플릿을 쓴 프로젝트에서는 "
              "효과가 빠져요.",
              Count(templateCount)));
    if (plugins)
        r.consequences << check(L("이 플러그인 효과가 Final Cut Pro·Motion에서 사라져요."));
    if (adobePlugins)
        r.consequences << check(L("Premiere Pro·After Effects에서도 이 플러그인을 쓸 수 없어요."));
    if (adobeTemplates)
        r.consequences << check(L("Premiere Pro의 모션 그래픽 템플릿 목록에서 사라져요."));
    if (system)
        r.consequences << check(L("모든 사용자용 위치라 macOS가 관리자 암호를 물어볼 수 있어요."));
    r.title = L("%1$@을(를) 휴지통으로 옮길까요?", title);
    // Counts targets, not add-ons: one add-on made of three files is announced as three items. The
    // size is the sum of the add-ons' own sizes.
    r.message = L("%1$@개 항목, %2$@를 휴지통으로 옮겨요.", Count(r.targets.size()), Fmt::size(total));
    r.symbol = QStringLiteral("puzzlepiece.extension");
    r.historySymbol = QStringLiteral("puzzlepiece.extension");
    r.setHistoryTitle(Lt("템플릿·플러그인 정리 · %1$@", title));
    r.historyDetail = Fmt::list(names, 3);
    finish(r, store, std::move(running));
    return r;
}

CleanRequest leftovers(const QList<AddonLeftover>& files, QPointer<AddonStore> store, RunningSource running)
{
    CleanRequest r;
    qint64 total = 0;
    QSet<QString> paths;
    for (const AddonLeftover& f : files) {
        r.targets << CleanTarget{f.url, f.size, {}, {}, {}};
        total += f.size;
        paths.insert(f.url);
    }
    QStringList managers;
    // A leftover file does not know its maker, so the makers are looked up in the store by path.
    // Without a store the list stays empty and only the history title is affected.
    if (store)
        for (const ManagerLeftovers& group : store->leftovers())
            if (std::any_of(group.files.begin(), group.files.end(),
                            [&paths](const AddonLeftover& f) { return paths.contains(f.url); }) &&
                !managers.contains(group.manager))
                managers << group.manager;
    // Sorted so that the history title does not depend on the order of the groups in the store.
    std::sort(managers.begin(), managers.end());
    r.title = L("남은 찌꺼기 %1$@개를 정리할까요?", Count(files.size()));
    r.message = L("%1$@를 휴지통으로 옮겨요.", Fmt::size(total));
    r.symbol = QStringLiteral("app.dashed");
    Consequence safe;
    safe.risk = Risk::safe;
    safe.text = L("관리 앱이 이미 없어서, 지금 쓰는 다른 앱에는 영향이 없어요.");
    r.consequences << safe;
    // The files the scan did not tick hold settings, licences or shared plug-ins: say so.
    QStringList notes;
    // Notes are compared as text and kept in order of first appearance: three preference files
    // with the same note add one line.
    for (const AddonLeftover& f : files)
        if (f.risk != Risk::safe && !f.note.isEmpty() && !notes.contains(f.note))
            notes << f.note;
    for (const QString& note : notes)
        r.consequences << check(note);
    r.historySymbol = QStringLiteral("puzzlepiece.extension");
    r.setHistoryTitle(Lt("플러그인 찌꺼기 정리 · %1$@", LocText::list(managers, 2)));
    r.setHistoryDetail(Lt("파일 %1$@개", Count(files.size())));
    finish(r, store, std::move(running));
    return r;
}

} // namespace tidora::AddonRequests
