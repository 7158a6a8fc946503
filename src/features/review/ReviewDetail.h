// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"
#include "features/review/ReviewItem.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tidora {

class GlassButton;
class ReviewBadge;
class ReviewItemRow;
class RollingLabel;
class SelectBox;
class WrappingLabel;

/// The detail of an open review group: the back button, the group's header with its total, and a
/// card with the group's check box and one row per item in the group's order. Rows are built in
/// batches as the list scrolls (`growRows`), so a group of thousands opens at once; a changed group
/// with the same items updates its rows in place. Main thread.
class ReviewDetail : public QWidget {
    Q_OBJECT

public:
    /// Rows built at first and per later batch.
    static constexpr int kBatch = 60;

    explicit ReviewDetail(const ReviewGroup& group, QWidget* parent = nullptr);

    void setGroup(const ReviewGroup& group);
    void setFocusedItem(const QString& item);
    /// Builds the next batch of rows; false when every item has its row.
    bool growRows();

    const QString& groupId() const { return m_group.id; }
    GlassButton* backButton() const { return m_back; }
    /// The list of the group's items: one stop of the Tab key, its current row the focused item.
    QWidget* list() const { return m_card; }
    QWidget* selectAllBar() const { return m_bar; }
    SelectBox* selectBox() const { return m_box; }
    RollingLabel* selectionLabel() const { return m_selection; }
    QLabel* totalLabel() const { return m_total; }
    QList<ReviewItemRow*> rows() const { return m_rows; }
    ReviewItemRow* row(const QString& item) const;
    /// Dividers in the card, from the top.
    int dividerCount() const;

Q_SIGNALS:
    void back();
    void toggleAll(const QString& group);
    void toggled(const QString& group, const QString& item);
    void focusRequested(const QString& item);
    void removeRequested(const QString& item);
    void paneRequested(tidora::Pane pane);

private:
    void rebuildRows();
    void addRow(const ReviewItem& item);

    ReviewGroup m_group;
    QString m_focused;
    GlassButton* m_back;
    ReviewBadge* m_badge;
    WrappingLabel* m_title;
    WrappingLabel* m_sub;
    QLabel* m_total;
    QWidget* m_card;
    QVBoxLayout* m_list;
    QWidget* m_bar;
    SelectBox* m_box;
    RollingLabel* m_selection;
    QList<ReviewItemRow*> m_rows;
};

} // namespace tidora
