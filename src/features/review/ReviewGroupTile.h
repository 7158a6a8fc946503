// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/review/ReviewItem.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

namespace tidora {

class ClampedLabel;
class RollingLabel;
class SelectBox;
class TileButton;

/// One size pill of a group tile: "1", "2", "3" for the grades safe, check, danger; "info" for
/// what is only shown.
struct PillSpec {
    QString id;
    QString symbol;
    QColor color;
    qint64 size = 0;

    bool operator==(const PillSpec&) const = default;
};

/// A group of a finished review at a glance: its badge, title and subtitle, everything it found,
/// how that splits over the grades, and how much of it is chosen. A click opens the group; its
/// check box chooses or clears the safe items without opening it. Holds no data of its own: `setGroup`
/// draws it anew. Main thread.
class ReviewGroupTile : public QWidget {
    Q_OBJECT

public:
    explicit ReviewGroupTile(const ReviewGroup& group, QWidget* parent = nullptr);

    void setGroup(const ReviewGroup& group);
    /// Pills in the order safe, check, danger, info; one only when its bytes reach 1.
    static QList<PillSpec> pills(const ReviewGroup& group);

    TileButton* tile() const { return m_tile; }
    SelectBox* selectBox() const { return m_box; }
    ClampedLabel* titleLabel() const { return m_title; }
    RollingLabel* selectionLabel() const { return m_selection; }
    QLabel* totalLabel() const { return m_total; }
    QList<PillSpec> shownPills() const { return m_pillSpecs; }
    /// How many rows the pills take now (0 without pills).
    int pillRows() const;

Q_SIGNALS:
    void opened(const QString& group);
    void toggleAll(const QString& group);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPills();

    QString m_id;
    TileButton* m_tile;
    QWidget* m_badge;
    SelectBox* m_box;
    ClampedLabel* m_title;
    QLabel* m_sub;
    QLabel* m_total;
    QWidget* m_pillArea;
    QList<QWidget*> m_pills;
    QList<PillSpec> m_pillSpecs;
    RollingLabel* m_selection;
};

} // namespace tidora
