// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Motion.h"
#include "ui/RowTransitions.h"

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace tidora::KeyedRows {

/// Brings a list's rows in line with `items`: one row per item, found again by `key(item)` and
/// refreshed with `update(row, item)`, or made by `make(item)` (entering from above when `animate`);
/// rows whose key is gone slide out, and rows a new order put elsewhere glide to their places.
/// `layout` holds only the rows; `rows` maps each key to its row. With a `budget`, at most that many
/// rows are made (it is counted down) and the items still without a row are left out of the layout
/// until a later call makes theirs; returns whether every item has its row. Main thread.
template <class Row, class Item, class Key, class Make, class Update>
bool apply(QHash<QString, Row*>& rows, QVBoxLayout* layout, const QList<Item>& items, Key key, Make make, Update update,
           bool animate, int* budget = nullptr)
{
    QWidget* page = layout->parentWidget();
    // Where the rows are now, so that those a new order moves can glide there.
    QHash<Row*, int> before;
    if (page->isVisible() && Motion::enabled())
        for (Row* row : std::as_const(rows))
            before.insert(row, row->y());
    QSet<QString> wanted;
    for (const Item& item : items)
        wanted.insert(key(item));
    for (auto it = rows.begin(); it != rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // Without motion the row goes at once rather than when the event loop next deletes it.
        if (!Motion::enabled())
            it.value()->hide();
        before.remove(it.value());
        RowTransitions::leave(it.value());
        it = rows.erase(it);
    }
    // Rows keep their widgets; only their places in the layout follow the new order.
    for (Row* row : std::as_const(rows))
        layout->removeWidget(row);
    bool complete = true;
    for (const Item& item : items) {
        Row* row = rows.value(key(item));
        const bool added = !row;
        if (added && budget && *budget <= 0) {
            complete = false;
            continue;
        }
        if (added) {
            if (budget)
                --*budget;
            row = make(item);
            rows.insert(key(item), row);
        } else {
            update(row, item);
        }
        layout->addWidget(row);
        row->show();
        if (added && animate)
            RowTransitions::enter(row);
    }
    if (before.isEmpty())
        return complete;
    page->layout()->activate();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        RowTransitions::move(it.key(), it.key()->y() - it.value());
    return complete;
}

} // namespace tidora::KeyedRows
