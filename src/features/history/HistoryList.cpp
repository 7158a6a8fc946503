// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/history/HistoryList.h"

#include "core/Pane.h"
#include "ui/Accessible.h"
#include "ui/Divider.h"

#include <QBoxLayout>
#include <QSet>

namespace tidora {

namespace {
QWidget* indentedDivider()
{
    auto* indent = new QWidget;
    auto* line = new QHBoxLayout(indent);
    line->setContentsMargins(70, 0, 0, 0);
    line->addWidget(new Divider);
    return indent;
}
} // namespace

HistoryList::HistoryList(qreal textScale, QWidget* parent) : QWidget(parent), m_scale(textScale)
{
    // A screen reader meets a list of clean-ups, one item each; their buttons stay stops of the Tab key.
    Accessible::setRole(this, QAccessible::List);
    setAccessibleName(Panes::title(Pane::history));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

qsizetype HistoryList::rowsFor(const QList<HistoryEntry>& entries) const
{
    const qsizetype first = std::min<qsizetype>(entries.size(), kBatch);
    // New entries come in front, so the run the rows stood for now ends at most a batch further down;
    // the search stops there rather than going through the whole history for a row whose entry left.
    const qsizetype limit = std::min<qsizetype>(entries.size(), m_order.size() + kBatch);
    qsizetype found = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < limit && found < m_order.size(); ++i) {
        if (m_rows.contains(entries[i].id)) {
            ++found;
            end = i + 1;
        }
    }
    return std::max(first, end);
}

void HistoryList::setEntries(const QList<HistoryEntry>& entries, const StateOf& stateOf, qsizetype atLeast)
{
    const qsizetype count = std::max(rowsFor(entries), std::min(entries.size(), atLeast));
    QSet<QUuid> wanted;
    wanted.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        wanted.insert(entries[i].id);
    for (qsizetype i = m_order.size() - 1; i >= 0; --i) {
        if (wanted.contains(m_order[i]->state().entry.id))
            continue;
        HistoryRow* gone = takeRow(i);
        m_rows.remove(gone->state().entry.id);
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < count; ++i) {
        const HistoryEntry& e = entries[i];
        HistoryRow* row = m_rows.value(e.id);
        if (!row) {
            row = new HistoryRow(stateOf(e), m_scale);
            connect(row, &HistoryRow::toggleRequested, this, &HistoryList::toggleRequested);
            connect(row, &HistoryRow::restoreRequested, this, &HistoryList::restoreRequested);
            m_rows.insert(e.id, row);
            insertRow(i, row);
            continue;
        }
        if (m_order[i] != row) {
            // Moved up by a new order; an id listed twice keeps its first place.
            const qsizetype from = m_order.indexOf(row, i);
            if (from < 0)
                continue;
            insertRow(i, takeRow(from));
        }
        row->setState(stateOf(e));
    }
}

void HistoryList::insertRow(qsizetype at, HistoryRow* row)
{
    // Row i stands at 2i in the column, the divider above it at 2i - 1.
    const int index = int(2 * at);
    if (m_order.isEmpty()) {
        m_column->addWidget(row);
    } else if (at == 0) {
        m_column->insertWidget(0, row);
        m_column->insertWidget(1, indentedDivider());
    } else {
        m_column->insertWidget(index - 1, indentedDivider());
        m_column->insertWidget(index, row);
    }
    m_order.insert(at, row);
}

HistoryRow* HistoryList::takeRow(qsizetype at)
{
    HistoryRow* row = m_order.takeAt(at);
    const int index = int(2 * at);
    delete m_column->takeAt(index);
    // The divider above the row, or below it for the first one.
    const int divider = at > 0 ? index - 1 : (m_order.isEmpty() ? -1 : 0);
    if (divider >= 0) {
        QLayoutItem* item = m_column->takeAt(divider);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    return row;
}

} // namespace tidora
