// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HistoryEntry.h"
#include "features/history/HistoryRow.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace tidora {

/// The rows of the history pane, newest first, with an indented divider between two rows. Only the
/// first entries have rows: a batch at first and another each time `setEntries` asks for more, so a long
/// history opens at once. The rows always stand for a leading run of the entries; a new list keeps
/// the row of each entry still in that run and updates it in place, and a new entry in front gets
/// one new row. A screen reader meets a list named after the pane. Main thread.
class HistoryList : public QWidget {
    Q_OBJECT
public:
    /// Rows built at first and per later batch.
    static constexpr int kBatch = 60;

    /// What a row shows of an entry.
    using StateOf = std::function<HistoryRow::State(const HistoryEntry&)>;

    explicit HistoryList(qreal textScale, QWidget* parent = nullptr);

    /// Brings the rows in line with `entries`, keeping as many as before (`atLeast` when more, and
    /// at least a batch).
    void setEntries(const QList<HistoryEntry>& entries, const StateOf& stateOf, qsizetype atLeast = 0);
    qsizetype rowCount() const { return m_order.size(); }
    HistoryRow* row(const QUuid& id) const { return m_rows.value(id); }

Q_SIGNALS:
    void toggleRequested(QUuid id);
    void restoreRequested(QUuid id);

private:
    qsizetype rowsFor(const QList<HistoryEntry>& entries) const;
    void insertRow(qsizetype at, HistoryRow* row);
    /// Takes the row at `at` and the divider that goes with it out of the layout; the divider goes.
    HistoryRow* takeRow(qsizetype at);

    qreal m_scale;
    QVBoxLayout* m_column;
    QList<HistoryRow*> m_order;
    QHash<QUuid, HistoryRow*> m_rows;
};

} // namespace tidora
