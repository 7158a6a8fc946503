#pragma once

#include <QHash>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace tidora {

class CardContainer;
class EmptyStateView;
class HistoryRow;
class HistoryStore;
class HistoryTile;
class TrashStore;

/// The history pane: three summary tiles, then every recorded clean-up newest first with its status
/// and, while its files are still in the Trash, the restore action. Keeps the restorable counts fresh
/// by asking for a recount when shown and whenever the Trash's measured total changes while shown.
/// Main thread; reads the stores (which outlive it) and changes nothing itself: restoring goes
/// through `undo`.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    /// Puts the files of a history entry back (the application model's undo).
    using Undo = std::function<void(QUuid)>;

    HistoryView(HistoryStore& history, TrashStore& trash, Undo undo, QWidget* parent = nullptr);

    // Parts, for tests.
    HistoryTile* tile(int index) const { return m_tiles[index]; }
    HistoryRow* row(const QUuid& id) const { return m_rows.value(id); }
    EmptyStateView* emptyState() const { return m_empty; }
    CardContainer* list() const { return m_card; }
    const QSet<QUuid>& expanded() const { return m_expanded; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void toggle(const QUuid& id);
    void trashMeasured();

    HistoryStore& m_history;
    TrashStore& m_trash;
    Undo m_undo;
    qreal m_scale;
    HistoryTile* m_tiles[3];
    CardContainer* m_card;
    QVBoxLayout* m_listColumn;
    EmptyStateView* m_empty;
    QHash<QUuid, HistoryRow*> m_rows;
    QSet<QUuid> m_expanded;
    qint64 m_lastTotal = 0;
};

} // namespace tidora
