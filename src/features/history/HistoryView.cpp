// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistoryView.h"

#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/history/HistoryList.h"
#include "features/history/HistoryRow.h"
#include "features/history/HistorySummary.h"
#include "features/history/HistoryTile.h"
#include "features/trash/TrashStore.h"
#include "ui/CardContainer.h"
#include "ui/EmptyStateView.h"
#include "ui/FillToScroll.h"
#include "ui/Fonts.h"
#include "ui/PageHeader.h"
#include "ui/RiseIn.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

namespace tidora {

HistoryView::HistoryView(HistoryStore& history, TrashStore& trash, Undo undo, QWidget* parent)
    : PanePage(parent), m_history(history), m_trash(trash), m_undo(std::move(undo)), m_scale(Fonts::textScale())
{
    QVBoxLayout* column = this->column();
    // No action bar floats over this page: no room kept for one.
    column->setContentsMargins(28, 28, 28, 28);
    setHeader(new PageHeader(L("정리 이력"), L("무엇을 언제 얼마나 지웠는지 모두 기록해요")));
    column->addWidget(header());

    auto* tiles = new QWidget;
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(12);
    m_tiles[0] = new HistoryTile(L("이번 달 정리한 용량"), SystemColors::primary(), m_scale);
    m_tiles[1] = new HistoryTile(L("지금 되돌릴 수 있음"), SystemColors::accent(), m_scale);
    m_tiles[2] = new HistoryTile(L("지금까지 정리한 용량"), SystemColors::primary(), m_scale);
    for (HistoryTile* t : m_tiles)
        tileRow->addWidget(t, 1);
    riseIn(tiles, 1);
    column->addWidget(tiles);

    m_list = new HistoryList(m_scale);
    connect(m_list, &HistoryList::toggleRequested, this, [this](QUuid id) { toggle(id); });
    connect(m_list, &HistoryList::restoreRequested, this, [this](QUuid id) {
        if (m_undo)
            m_undo(id);
    });
    m_card = new CardContainer(6, m_list);
    riseIn(m_card, 3);
    column->addWidget(m_card);
    setEmptyView(new EmptyStateView(QStringLiteral("clock.arrow.circlepath"), L("아직 정리한 적이 없어요")));
    column->addWidget(emptyView());
    column->addStretch(1);
    QScrollArea* scroll = scrollArea();

    // More rows are built as the list nears its end.
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value > bar->maximum() - 2 * bar->pageStep())
            growRows();
    });
    (new FillToScroll(scroll, [this] { return growRows(); }))->watch(m_list);

    connect(&m_history, &HistoryStore::entriesChanged, this, [this] { scheduleRefresh(); });
    connect(&m_history, &HistoryStore::restorableCountsChanged, this, [this] { scheduleRefresh(); });
    connect(&m_history, &HistoryStore::restoringChanged, this, [this] { scheduleRefresh(); });
    connect(&m_trash, &TrashStore::infoChanged, this, [this] { trashMeasured(); });
    refresh();
}

void HistoryView::showEvent(QShowEvent* event)
{
    PanePage::showEvent(event);
    m_lastTotal = m_trash.info().total;
    m_history.refreshRestorable();
}

void HistoryView::hideEvent(QHideEvent* event)
{
    PanePage::hideEvent(event);
    // Unfolded lists do not outlive the visit.
    const QSet<QUuid> unfolded = std::exchange(m_expanded, {});
    for (const QUuid& id : unfolded)
        showExpansion(id);
}

void HistoryView::trashMeasured()
{
    const qint64 total = m_trash.info().total;
    if (!isVisible() || total == m_lastTotal)
        return;
    m_lastTotal = total;
    m_history.refreshRestorable();
}

HistoryRow* HistoryView::row(const QUuid& id) const
{
    return m_list->row(id);
}

qsizetype HistoryView::rowCount() const
{
    return m_list->rowCount();
}

HistoryRow::State HistoryView::stateOf(const HistoryEntry& entry) const
{
    return {entry, m_history.restorableCount(entry), m_history.restoring().contains(entry.id),
            m_expanded.contains(entry.id)};
}

void HistoryView::toggle(const QUuid& id)
{
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    showExpansion(id);
}

void HistoryView::showExpansion(const QUuid& id)
{
    if (HistoryRow* row = m_list->row(id)) {
        HistoryRow::State state = row->state();
        state.expanded = m_expanded.contains(id);
        row->setState(state);
    }
}

void HistoryView::scheduleRefresh()
{
    // The store signals several changes of one turn of the event loop one by one: one refresh takes in all.
    if (std::exchange(m_refreshPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_refreshPending)
                refresh();
        },
        Qt::QueuedConnection);
}

bool HistoryView::growRows()
{
    // The rows built so far must stand for the entries as they are before more join them.
    if (m_refreshPending)
        refresh();
    if (m_list->rowCount() >= m_history.entries().size())
        return false;
    const auto state = [this](const HistoryEntry& e) { return stateOf(e); };
    m_list->setEntries(m_history.entries(), state, m_list->rowCount() + HistoryList::kBatch);
    return true;
}

void HistoryView::refresh()
{
    m_refreshPending = false;
    ++m_refreshes;
    const QList<HistoryEntry>& entries = m_history.entries();
    const auto count = [this](const HistoryEntry& e) { return m_history.restorableCount(e); };
    const HistorySummary sum = HistorySummary::of(entries, count, QDateTime::currentDateTime());

    m_tiles[0]->setValue(Fmt::size(sum.thisMonth));
    m_tiles[0]->setCaption(L("%1$@번 정리", Count(sum.thisMonthCount)));
    m_tiles[1]->setValue(Fmt::size(sum.restorable));
    m_tiles[1]->setCaption(L("휴지통에 남아 있어요"));
    m_tiles[2]->setValue(Fmt::size(sum.soFar));
    m_tiles[2]->setCaption(sum.since ? L("%1$@부터", Fmt::formatters().date(*sum.since)) : L("아직 기록이 없어요"));

    emptyView()->setVisible(entries.isEmpty());
    m_card->setVisible(!entries.isEmpty());
    m_list->setEntries(entries, [this](const HistoryEntry& e) { return stateOf(e); });
}

} // namespace tidora
