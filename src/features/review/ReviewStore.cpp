// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewStore.h"

#include "core/AppPaths.h"
#include "core/FS.h"
#include "core/Localization.h"
#include "core/ScanSizes.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"

#include <QVariant>
#include <algorithm>

namespace tidora {

namespace {

// Read once by the constructor and written or removed by setFinishedAt; another string here would
// lose the date kept from earlier launches.
const QString kFinishedAt = QStringLiteral("reviewFinishedAt");

// Bytes that really go away when `targets` are moved. A folder of 500 bytes listed together with a
// 200-byte file inside it gives 500, not 700.
qint64 outermostSum(const QList<CleanTarget>& targets)
{
    qint64 sum = 0;
    for (const CleanTarget& t : FS::outermost(targets, [](const CleanTarget& c) { return c.url; }))
        sum += t.size;
    return sum;
}

} // namespace

ReviewStore::ReviewStore(QObject* parent)
    : QObject(parent), m_running([] { return RunningApps::snapshot(); }),
      m_sizer([](const QString& path, ScanSizes* sizes) { return FS::size(path, sizes); })
{
    // The type is tested before the conversion because toDateTime() would also parse text. Only
    // the date comes back at launch: the phase stays idle and the groups stay empty.
    const QVariant stored = AppPaths::defaults()->value(kFinishedAt);
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime().isValid())
        m_finishedAt = stored.toDateTime();
}

// The member is set before the signal, so a slot that asks for phase() reads the new one.
void ReviewStore::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void ReviewStore::setSteps(const QList<ReviewStep>& steps)
{
    if (m_steps == steps)
        return;
    m_steps = steps;
    Q_EMIT stepsChanged();
}

void ReviewStore::retranslate(const QList<ReviewGroup>& fresh)
{
    // The words are changed in a copy, so a single setGroups at the end compares old with new and
    // announces one change at most. Targets and choices are untouched, so the totals come out the
    // same and send nothing. A group or item without a partner in `fresh` keeps its old words.
    QList<ReviewGroup> groups = m_groups;
    for (ReviewGroup& g : groups) {
        const auto f = std::find_if(fresh.begin(), fresh.end(), [&](const ReviewGroup& x) { return x.id == g.id; });
        if (f == fresh.end())
            continue;
        g.title = f->title;
        g.sub = f->sub;
        for (ReviewItem& i : g.items) {
            const auto n =
                std::find_if(f->items.begin(), f->items.end(), [&](const ReviewItem& x) { return x.id == i.id; });
            if (n == f->items.end())
                continue;
            i.title = n->title;
            i.sub = n->sub;
            i.consequence = n->consequence;
        }
    }
    setGroups(groups);
}

void ReviewStore::setGroups(const QList<ReviewGroup>& groups)
{
    if (m_groups != groups) {
        m_groups = groups;
        Q_EMIT groupsChanged();
    }
    // Runs even when the groups are equal. groupsChanged has already gone out by now, so a slot
    // that reads total() or selectedSize() there gets the old sums; the signals from recount()
    // follow when a sum differs.
    recount();
}

void ReviewStore::setFinishedAt(const std::optional<QDateTime>& when)
{
    auto defaults = AppPaths::defaults();
    if (when)
        defaults->setValue(kFinishedAt, *when);
    else
        defaults->remove(kFinishedAt);
    if (m_finishedAt == when)
        return;
    m_finishedAt = when;
    Q_EMIT finishedAtChanged();
}

QList<ReviewItem> ReviewStore::selectedItems() const
{
    QList<ReviewItem> out;
    for (const ReviewGroup& group : m_groups)
        for (const ReviewItem& item : group.items)
            if (item.selected)
                out << item;
    return out;
}

// Only the done state counts, so a running step adds nothing: with three of nine done it returns
// 3/9, about 0.33.
double ReviewStore::progress() const
{
    if (m_steps.isEmpty())
        return 0.0;
    const auto done = std::count_if(m_steps.begin(), m_steps.end(),
                                    [](const ReviewStep& s) { return s.state == ReviewStep::State::done; });
    return double(done) / double(m_steps.size());
}

void ReviewStore::toggle(const QString& group, const QString& item)
{
    // The flag is flipped in a copy. Edited in place, m_groups would compare equal to itself in
    // setGroups and groupsChanged would never be sent.
    QList<ReviewGroup> groups = m_groups;
    const auto g = std::find_if(groups.begin(), groups.end(), [&](const ReviewGroup& x) { return x.id == group; });
    if (g == groups.end())
        return;
    const auto i = std::find_if(g->items.begin(), g->items.end(), [&](const ReviewItem& x) { return x.id == item; });
    if (i == g->items.end() || i->isInfo())
        return;
    i->selected = !i->selected;
    setGroups(groups);
}

void ReviewStore::toggleAll(const QString& group)
{
    QList<ReviewGroup> groups = m_groups;
    const auto g = std::find_if(groups.begin(), groups.end(), [&](const ReviewGroup& x) { return x.id == group; });
    if (g == groups.end())
        return;
    // Read once before the loop, which changes the very flags this answer comes from.
    const bool clear = g->allSelected();
    for (ReviewItem& item : g->items)
        if (!item.isInfo())
            item.selected = !clear && item.risk == Risk::safe;
    setGroups(groups);
}

void ReviewStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    QList<ReviewGroup> groups;
    for (ReviewGroup group : std::as_const(m_groups)) {
        QList<ReviewItem> items;
        for (ReviewItem item : std::as_const(group.items)) {
            QList<CleanTarget> left;
            for (const CleanTarget& t : std::as_const(item.targets))
                if (!CategoryStore::isCovered(t.url, paths))
                    left << t;
            // No target was hit, so the item goes through as it is, size included. This test also
            // catches an item without targets (0 == 0), which the emptiness test below would
            // otherwise drop.
            if (left.size() == item.targets.size()) {
                items << item;
                continue;
            }
            if (left.isEmpty())
                continue;
            // Part of the item is left: with targets of 30 and 50 bytes and the second one moved,
            // it keeps one target and a size of 30.
            item.targets = left;
            item.size = 0;
            for (const CleanTarget& t : std::as_const(left))
                item.size += t.size;
            items << item;
        }
        group.items = items;
        if (!group.items.isEmpty())
            groups << group;
    }
    setGroups(groups);
}

void ReviewStore::removeItem(const QString& id)
{
    QList<ReviewGroup> groups;
    for (ReviewGroup group : std::as_const(m_groups)) {
        group.items.removeIf([&id](const ReviewItem& item) { return item.id == id; });
        if (!group.items.isEmpty())
            groups << group;
    }
    setGroups(groups);
}

void ReviewStore::recount()
{
    QList<CleanTarget> selectable;
    QList<CleanTarget> selected;
    for (const ReviewGroup& group : std::as_const(m_groups))
        for (const ReviewItem& item : group.items) {
            if (!item.isInfo())
                selectable << item.targets;
            if (item.selected)
                selected << item.targets;
        }
    // Outermost targets only: a folder and a file inside it, or one path named twice, count once.
    const qint64 total = outermostSum(selectable);
    const qint64 chosen = outermostSum(selected);
    // Each total is stored before its own signal and announced only when it differs, so flipping a
    // choice sends selectedSizeChanged without totalChanged.
    if (total != m_total) {
        m_total = total;
        Q_EMIT totalChanged(total);
    }
    if (chosen != m_selectedSize) {
        m_selectedSize = chosen;
        Q_EMIT selectedSizeChanged(chosen);
    }
}

// The ids must equal those that run() hands to mark(), which ignores an id it cannot find: a step
// renamed only here would wait forever and progress() would never reach 1. The order is the one
// run() follows.
QList<ReviewStep> ReviewStore::plan()
{
    auto step = [](const char* id, const char* symbol, const char* title) {
        ReviewStep s;
        s.id = QString::fromLatin1(id);
        s.symbol = QString::fromLatin1(symbol);
        s.title = L(title);
        return s;
    };
    return {
        step("apps", "square.grid.2x2", "설치된 앱 확인"),
        step("downloads", "arrow.down.circle", "다운로드 폴더 — 다시 받을 수 있는 설치 파일"),
        step("caches", "shippingbox", "앱이 쌓아 둔 캐시 (앱 캐시 · 내부 캐시 · 로그)"),
        step("orphans", "app.dashed", "지운 앱이 남긴 찌꺼기"),
        step("shots", "camera.viewfinder", "데스크탑 스크린샷"),
        step("extras", "doc.on.doc", "큰 설치 파일 · 똑같은 파일"),
        step("dev", "chevron.left.forwardslash.chevron.right", "개발 도구가 남긴 캐시"),
        step("fcp", "film.stack", "Final Cut Pro가 만든 파일"),
        step("backups", "iphone", "iPhone · iPad 백업"),
    };
}

void ReviewStore::start(AppModel& model)
{
    if (m_phase == Phase::scanning)
        return;
    // A review that ended by itself leaves its token in m_run; it is flagged before a new one
    // takes its place.
    if (m_run)
        m_run->cancelled = true;
    setSteps(plan());
    setGroups({});
    model.setReviewGroup(std::nullopt);
    // Comes after the fresh plan and the emptied groups, so slots on phaseChanged find the new
    // review's state and not the last one's.
    setPhase(Phase::scanning);
    m_run = std::make_shared<Run>();
    // Must be set before run(), which executes at once up to its first suspension and marks "apps"
    // as running; mark() drops a token whose number is not the current one.
    m_run->generation = ++m_generation;
    run(&model, m_run); // runs on; nothing waits for it
}

void ReviewStore::cancel()
{
    // The flag is raised before the pointer is dropped: the running coroutine shares the token and
    // reads the flag at its next check.
    if (m_run) {
        m_run->cancelled = true;
        m_run.reset();
    }
    // start() emptied the groups, so this is normally idle. Done happens when the stop lands in
    // the turn between finish() publishing the groups and setting the phase; the groups then stay,
    // and finish() returns without storing a new date.
    if (m_phase == Phase::scanning)
        setPhase(m_groups.isEmpty() ? Phase::idle : Phase::done);
}

void ReviewStore::mark(const Run& token, const QString& id, ReviewStep::State state, qint64 found)
{
    // A cancelled review's step still lands in its own list, never in the list of a newer review.
    if (token.generation != m_generation)
        return;
    QList<ReviewStep> steps = m_steps;
    const auto s = std::find_if(steps.begin(), steps.end(), [&id](const ReviewStep& x) { return x.id == id; });
    if (s == steps.end())
        return;
    s->state = state;
    // Zero never overwrites: marking a step as running passes the default 0, and a step that found
    // nothing keeps the value from plan().
    if (found > 0)
        s->found = found;
    setSteps(steps);
}

void ReviewStore::setRunningSource(RunningSource source)
{
    m_running = std::move(source);
}

// Wraps the one-argument function into the stored two-argument form; the sizes shared by the
// review's steps are not passed on to it.
void ReviewStore::setSizer(Sizer sizer)
{
    m_sizer = [sizer = std::move(sizer)](const QString& path, ScanSizes*) { return sizer(path); };
}

// Clears the shared object in place instead of replacing it, because the steps under way hold the
// same pointer.
void ReviewStore::forgetSizes()
{
    if (m_sizes)
        m_sizes->forget();
}

} // namespace tidora
