// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/developer/CatalogItem.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tidora {

class CountingSize;
class PathLabel;
class RiskBadge;
class RowContainer;
class SelectBox;
class WrappingLabel;

/// The table of the cleanable catalogue entries: a header row, then one row per entry with its
/// selection box, name and path, grade, what cleaning it does and its size. It shows values and
/// reports clicks; the pane owns the selection. Main thread.
class CatalogTable : public QWidget {
    Q_OBJECT

public:
    explicit CatalogTable(QWidget* parent = nullptr);

    /// Rows for `items`, in order. The same entries again only refresh the rows in place, so a
    /// selection change keeps the rows (and their hover) where they are.
    void setItems(const QList<CatalogItem>& items);
    /// Identifiers of the rows shown, in order.
    QStringList ids() const { return m_ids; }
    SelectBox* selectBox(int row) const;
    RowContainer* row(int row) const;

    static constexpr int kNameWidth = 240;
    /// The grade column's least width; it grows to the widest grade badge of the language.
    static constexpr int kGradeWidth = 150;
    static constexpr int kSizeWidth = 96;

Q_SIGNALS:
    /// The selection box of the entry with this identifier was pressed.
    void toggleRequested(const QString& id);

private:
    struct Row {
        RowContainer* container;
        SelectBox* box;
        WrappingLabel* name;
        PathLabel* path;
        RiskBadge* badge;
        WrappingLabel* consequence;
        CountingSize* size;
    };

    QWidget* headerRow();
    Row makeRow(const CatalogItem& item);
    void fill(Row& row, const CatalogItem& item, bool animated);

    qreal m_scale;
    int m_gradeWidth;
    QVBoxLayout* m_rows;
    QList<Row> m_rowWidgets;
    QStringList m_ids;
};

} // namespace tidora
