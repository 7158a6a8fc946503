// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/caches/CacheItem.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>

class QLabel;
class QVBoxLayout;

namespace tidora {

class CacheRow;
class SelectBox;

/// The card of one kind of cache: a header with the select-all box, the kind's symbol, title,
/// subtitle and total, then one row per folder. Keeps a row per path across refreshes, so only
/// new folders come in and only removed ones leave. Main thread.
class CacheSectionCard : public CardContainer {
    Q_OBJECT

public:
    explicit CacheSectionCard(CacheKind kind, QWidget* parent = nullptr);

    /// Shows `items` (all of this kind, in list order). New rows play their entrance when
    /// `animate` is set; rows whose path is gone leave. At most `budget` new rows are made (it is
    /// lowered by as many), the others on a later call; false while some are still to come.
    bool setItems(const QList<CacheItem>& items, bool animate, int& budget);
    bool setItems(const QList<CacheItem>& items, bool animate)
    {
        int unlimited = int(items.size());
        return setItems(items, animate, unlimited);
    }

    CacheKind kind() const { return m_kind; }
    SelectBox* selectAllBox() const { return m_selectAll; }
    QLabel* totalLabel() const { return m_total; }
    /// The rows in display order.
    QList<CacheRow*> rows() const;

    /// The symbol of a kind's header.
    static QString symbolOf(CacheKind kind);

Q_SIGNALS:
    void selectAllPressed(tidora::CacheKind kind);
    void rowToggled(const QString& path);

private:
    CacheKind m_kind;
    SelectBox* m_selectAll;
    QLabel* m_total;
    QVBoxLayout* m_rowsLayout;
    QHash<QString, CacheRow*> m_rows;
};

} // namespace tidora
