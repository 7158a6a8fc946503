#include "features/review/ReviewStore.h"

#include "core/Background.h"
#include "core/FS.h"
#include "features/AppModel.h"
#include "features/CategoryStore.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QPointer>
#include <algorithm>

namespace tidora {

ReviewStore::ReviewStore(QObject* parent)
    : QObject(parent)
{
}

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

void ReviewStore::setGroups(const QList<ReviewGroup>& groups)
{
    if (m_groups != groups) {
        m_groups = groups;
        Q_EMIT groupsChanged();
    }
    recount();
}

void ReviewStore::setFinishedAt(const std::optional<QDateTime>& when)
{
    if (m_finishedAt == when)
        return;
    m_finishedAt = when;
    Q_EMIT finishedAtChanged();
}

double ReviewStore::progress() const
{
    if (m_steps.isEmpty())
        return 0.0;
    const auto done = std::count_if(m_steps.begin(), m_steps.end(),
                                    [](const ReviewStep& s) { return s.state == ReviewStep::State::done; });
    return double(done) / double(m_steps.size());
}

void ReviewStore::start(AppModel& model)
{
    if (m_phase == Phase::scanning)
        return;
    setSteps({});
    setGroups({});
    model.setReviewGroup(std::nullopt);
    setPhase(Phase::scanning);
    run(&model); // runs on; nothing waits for it
}

QCoro::Task<> ReviewStore::run(AppModel* model)
{
    QPointer<AppModel> guard(model);
    // The steps arrive with the review pane; until then a review finds nothing.
    co_await Background::run([] { return 0; });
    if (!guard)
        co_return;
    setPhase(Phase::done);
    guard->updateDiscovered();
    guard->setLastScan(QDateTime::currentDateTime());
}

void ReviewStore::remove(const QSet<QString>& paths)
{
    if (paths.isEmpty())
        return;
    QList<ReviewGroup> groups;
    for (ReviewGroup group : m_groups) {
        QList<ReviewItem> items;
        for (ReviewItem item : group.items) {
            QList<CleanTarget> left;
            for (const CleanTarget& t : item.targets)
                if (!CategoryStore::isCovered(t.url, paths))
                    left << t;
            if (left.size() == item.targets.size()) {
                items << item;
                continue;
            }
            if (left.isEmpty())
                continue;
            item.targets = left;
            item.size = 0;
            for (const CleanTarget& t : left)
                item.size += t.size;
            items << item;
        }
        group.items = items;
        if (!group.items.isEmpty())
            groups << group;
    }
    setGroups(groups);
}

void ReviewStore::recount()
{
    QList<CleanTarget> gathered;
    for (const ReviewGroup& group : m_groups)
        for (const ReviewItem& item : group.items)
            if (!item.isInfo())
                gathered << item.targets;
    // Outermost targets only: a folder and a file inside it, or one path named twice, count once.
    qint64 total = 0;
    for (const CleanTarget& t : FS::outermost(gathered, [](const CleanTarget& c) { return c.url; }))
        total += t.size;
    if (total == m_total)
        return;
    m_total = total;
    Q_EMIT totalChanged(total);
}

} // namespace tidora
