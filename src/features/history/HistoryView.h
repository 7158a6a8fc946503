// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/history/HistoryRow.h"
#include "ui/PanePage.h"

#include <QSet>
#include <QUuid>
#include <functional>

namespace tidora {

class CardContainer;
class HistoryList;
class HistoryStore;
class HistoryTile;
class TrashStore;

/// The history pane: three summary tiles, then every recorded clean-up newest first with its status
/// and, while its files are still in the Trash, the restore action. Keeps the restorable counts fresh
/// by asking for a recount when shown and whenever the Trash's measured total changes while shown.
/// Rows are built a batch at a time as the list nears its end, and the store's signals of one turn of
/// the event loop bring one refresh, so a clean-up running beside a long history stays cheap.
/// Main thread; reads the stores (which outlive it) and changes nothing itself: restoring goes
/// through `undo`.
class HistoryView : public PanePage {
    Q_OBJECT
public:
    /// Puts the files of a history entry back (the application model's undo).
    using Undo = std::function<void(QUuid)>;

    HistoryView(HistoryStore& history, TrashStore& trash, Undo undo, QWidget* parent = nullptr);

    // Parts, for tests.
    HistoryTile* tile(int index) const { return m_tiles[index]; }
    HistoryRow* row(const QUuid& id) const;
    /// Rows built so far.
    qsizetype rowCount() const;
    /// Refreshes done since the view was made.
    int refreshes() const { return m_refreshes; }
    bool refreshPending() const { return m_refreshPending; }
    CardContainer* list() const { return m_card; }
    const QSet<QUuid>& expanded() const { return m_expanded; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    void refresh();
    /// Builds the next batch of rows; false when every entry has its row.
    bool growRows();
    HistoryRow::State stateOf(const HistoryEntry& entry) const;
    void toggle(const QUuid& id);
    /// Folds or unfolds the entry's row as `m_expanded` says.
    void showExpansion(const QUuid& id);
    void trashMeasured();

    HistoryStore& m_history;
    TrashStore& m_trash;
    Undo m_undo;
    qreal m_scale;
    HistoryTile* m_tiles[3];
    CardContainer* m_card;
    HistoryList* m_list;
    QSet<QUuid> m_expanded;
    qint64 m_lastTotal = 0;
    bool m_refreshPending = false;
    int m_refreshes = 0;
};

} // namespace tidora
