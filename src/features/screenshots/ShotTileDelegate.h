// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace tidora {

class ScreenshotsStore;
class ShotGrid;

/// Paints one screenshot tile of a `ShotGrid`: the picture stretched to 168 × 104 (a grey box while it
/// is missing, the file's icon when none could be made) with 12-point continuous corners, the
/// selection box 7 points in from the top-trailing corner, the border (accent 2.5 when chosen, else a
/// hairline), a lift to 103 % with a deeper shadow under the pointer, 96 % while pressed, and the time
/// of day below. A tile without a picture asks the store for one while it is being painted. Main thread.
class ShotTileDelegate : public QStyledItemDelegate {
public:
    static constexpr qreal kTileRadius = 12;

    ShotTileDelegate(ShotGrid& grid, ScreenshotsStore& store);

    /// The cell of one tile: the tile, 5 points, the caption, with the grid's pads and gaps.
    QSize cellSize() const;
    /// The resting tile's box inside a cell at `cell`.
    QRect tileRect(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ShotGrid& m_grid;
    ScreenshotsStore& m_store;
};

} // namespace tidora
