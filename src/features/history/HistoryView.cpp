#include "features/history/HistoryView.h"

#include "core/Fmt.h"
#include "core/HistoryStore.h"
#include "core/Localization.h"
#include "features/history/HistoryRow.h"
#include "features/history/HistorySummary.h"
#include "features/history/HistoryTile.h"
#include "features/trash/TrashStore.h"
#include "ui/CardContainer.h"
#include "ui/Divider.h"
#include "ui/EmptyStateView.h"
#include "ui/Fonts.h"
#include "ui/PageHeader.h"
#include "ui/RiseIn.h"
#include "ui/SystemColors.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tidora {

HistoryView::HistoryView(HistoryStore& history, TrashStore& trash, Undo undo, QWidget* parent)
    : QWidget(parent), m_history(history), m_trash(trash), m_undo(std::move(undo)), m_scale(Fonts::textScale())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    column->addWidget(new PageHeader(L("정리 이력"), L("무엇을 언제 얼마나 지웠는지 모두 기록해요")));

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

    auto* rows = new QWidget;
    m_listColumn = new QVBoxLayout(rows);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_card = new CardContainer(6, rows);
    riseIn(m_card, 3);
    column->addWidget(m_card);
    m_empty = new EmptyStateView(QStringLiteral("clock.arrow.circlepath"), L("아직 정리한 적이 없어요"));
    column->addWidget(m_empty);
    column->addStretch(1);
    scroll->setWidget(content);

    connect(&m_history, &HistoryStore::entriesChanged, this, [this] { refresh(); });
    connect(&m_history, &HistoryStore::restorableCountsChanged, this, [this] { refresh(); });
    connect(&m_history, &HistoryStore::restoringChanged, this, [this] { refresh(); });
    connect(&m_trash, &TrashStore::infoChanged, this, [this] { trashMeasured(); });
    refresh();
}

void HistoryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_lastTotal = m_trash.info().total;
    m_history.refreshRestorable();
}

void HistoryView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Unfolded lists do not outlive the visit.
    if (!m_expanded.isEmpty()) {
        m_expanded.clear();
        refresh();
    }
}

void HistoryView::trashMeasured()
{
    const qint64 total = m_trash.info().total;
    if (!isVisible() || total == m_lastTotal)
        return;
    m_lastTotal = total;
    m_history.refreshRestorable();
}

void HistoryView::toggle(const QUuid& id)
{
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    refresh();
}

void HistoryView::refresh()
{
    const QList<HistoryEntry>& entries = m_history.entries();
    const auto count = [this](const HistoryEntry& e) { return m_history.restorableCount(e); };
    const HistorySummary sum = HistorySummary::of(entries, count, QDateTime::currentDateTime());

    m_tiles[0]->setValue(Fmt::size(sum.thisMonth));
    m_tiles[0]->setCaption(L("%1$@번 정리", QString::number(sum.thisMonthCount)));
    m_tiles[1]->setValue(Fmt::size(sum.restorable));
    m_tiles[1]->setCaption(L("휴지통에 남아 있어요"));
    m_tiles[2]->setValue(Fmt::size(sum.soFar));
    m_tiles[2]->setCaption(sum.since ? L("%1$@부터", Fmt::formatters().date(*sum.since)) : L("아직 기록이 없어요"));

    m_empty->setVisible(entries.isEmpty());
    m_card->setVisible(!entries.isEmpty());

    // Rows are kept by entry and updated in place; only the dividers between them are made anew.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (QWidget* w = item->widget(); w && !qobject_cast<HistoryRow*>(w)) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QHash<QUuid, HistoryRow*> kept;
    for (const HistoryEntry& e : entries) {
        const HistoryRow::State state{e, count(e), m_history.restoring().contains(e.id), m_expanded.contains(e.id)};
        HistoryRow* row = m_rows.take(e.id);
        if (row) {
            row->setState(state);
        } else {
            row = new HistoryRow(state, m_scale);
            connect(row, &HistoryRow::toggleRequested, this, [this](QUuid id) { toggle(id); });
            connect(row, &HistoryRow::restoreRequested, this, [this](QUuid id) {
                if (m_undo)
                    m_undo(id);
            });
        }
        if (!kept.isEmpty()) {
            auto* indent = new QWidget;
            auto* line = new QHBoxLayout(indent);
            line->setContentsMargins(70, 0, 0, 0);
            line->addWidget(new Divider);
            m_listColumn->addWidget(indent);
        }
        m_listColumn->addWidget(row);
        kept.insert(e.id, row);
    }
    for (HistoryRow* gone : std::as_const(m_rows)) {
        gone->hide();
        gone->deleteLater();
    }
    m_rows = std::move(kept);
}

} // namespace tidora
