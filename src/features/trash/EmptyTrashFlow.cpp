// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/trash/EmptyTrashFlow.h"

#include "core/Guarded.h"
#include "core/HistoryStore.h"
#include "features/AppModel.h"
#include "features/trash/TrashStore.h"

namespace tidora {

EmptyTrashFlow::EmptyTrashFlow(AppModel& model, TrashStore& trash, HistoryStore& history, QObject* parent)
    : QObject(parent), m_model(model), m_trash(trash), m_history(history)
{
    connect(&m_trash, &TrashStore::infoChanged, this, [this] {
        if (!m_before)
            Q_EMIT changed();
    });
    connect(&m_model, &AppModel::cleaningCountChanged, this, [this] { Q_EMIT changed(); });
}

TrashInfo EmptyTrashFlow::shown() const
{
    return m_before.value_or(m_trash.info());
}

bool EmptyTrashFlow::canEmpty() const
{
    return m_phase == Phase::confirm && !m_checking && m_model.cleaningCount() == 0;
}

void EmptyTrashFlow::opened()
{
    m_before = m_trash.info();
    m_grew = false;
    Q_EMIT changed();
    m_history.refreshRestorable();
}

QCoro::Task<> EmptyTrashFlow::run()
{
    if (!canEmpty())
        co_return;
    m_checking = true;
    Q_EMIT changed();
    const Guarded self(this);
    TrashStore* trash = &m_trash;
    QCoro::Task<> measuring = trash->measureNow();
    co_await measuring;
    if (self.lost())
        co_return;
    m_checking = false;
    // Deleting for good what the user never saw would be the worst outcome: when more is in the Trash
    // than the confirmation said, show the new figures and let the user press again.
    const TrashInfo now = trash->info();
    const TrashInfo was = shown();
    if (was.readable && now.readable && (now.total > was.total || now.count > was.count)) {
        m_before = now;
        m_grew = true;
        Q_EMIT changed();
        co_return;
    }
    if (m_model.cleaningCount() > 0) { // a clean-up started while measuring
        Q_EMIT changed();
        co_return;
    }
    QCoro::Task<> emptying = emptyAndReport(self, &m_model, trash, &m_history);
    co_await emptying;
}

QCoro::Task<> EmptyTrashFlow::emptyAndReport(Guarded<EmptyTrashFlow> self, Guarded<AppModel> model,
                                             Guarded<TrashStore> trash, Guarded<HistoryStore> history)
{
    const qint64 totalBefore = trash->info().total;
    self->m_grew = false;
    self->setPhase(Phase::working);

    // Quitting waits while files are being deleted: the busy count is what it watches.
    model->setCleaningCount(model->cleaningCount() + 1);
    QCoro::Task<TrashStore::EmptyOutcome> emptying = trash->empty();
    const TrashStore::EmptyOutcome outcome = co_await emptying;
    if (!model.lost())
        model->setCleaningCount(model->cleaningCount() - 1);
    if (trash.lost() || history.lost())
        co_return;

    QCoro::Task<> measuring = trash->measureNow();
    co_await measuring;
    if (trash.lost() || history.lost())
        co_return;
    // Also after a partial emptying: whatever went is no longer restorable.
    QCoro::Task<> recounting = history->refreshRestorable();
    co_await recounting;
    if (self.lost() || trash.lost())
        co_return;
    switch (outcome.kind) {
    case TrashStore::EmptyOutcome::Kind::success:
        self->m_freed = std::max<qint64>(0, totalBefore - trash->info().total);
        self->setPhase(Phase::done);
        break;
    case TrashStore::EmptyOutcome::Kind::notAllowed:
        self->setPhase(Phase::notAllowed);
        break;
    case TrashStore::EmptyOutcome::Kind::cancelled:
        self->setPhase(Phase::confirm);
        break;
    case TrashStore::EmptyOutcome::Kind::failed:
        self->m_message = outcome.message;
        self->setPhase(Phase::failed);
        break;
    }
}

void EmptyTrashFlow::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT changed();
}

} // namespace tidora
