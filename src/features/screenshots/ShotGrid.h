// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/screenshots/Shot.h"

#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>

class QMenu;

namespace tidora {

class ScreenshotsStore;

/// The tiles of one date section: a list view in icon mode whose delegate paints each tile (picture,
/// selection box, border, hover lift and shadow, time caption), so only the tiles on screen are ever
/// drawn and only those ask the store for their picture. The view does not scroll: it is as tall as
/// its rows and lives in the pane's scroll area; it reaches `kPad` past the section on every side so
/// the hover shadow is not cut. The grid is one stop of the Tab key: the arrows move its current tile
/// by place, Home and End go to the ends, Space ticks the current tile, and the focus ring goes round
/// it. Main thread.
class ShotGrid : public QListView {
    Q_OBJECT

public:
    static constexpr int kPad = 14;
    static constexpr int kColumnGap = 14;
    static constexpr int kRowGap = 16;

    ShotGrid(ScreenshotsStore& store, bool largeText, QWidget* parent = nullptr);

    /// Same paths in the same order repaint in place; anything else resets the tiles.
    void setShots(const QList<Shot>& shots);
    const QList<Shot>& shots() const;
    /// The height the rows need at `width`, the top pad included.
    int heightFor(int width) const;
    /// The tile's box (168 × 104 at rest) in viewport coordinates.
    QRect tileRect(int row) const;
    /// The context menu of a tile: "Finder에서 보기" only. The caller owns it.
    QMenu* menuFor(int row);
    QFont captionFont() const;
    /// The time of day under a tile, formatted once per item.
    QString caption(int row) const;
    bool largeText() const { return m_largeText; }
    int pressedRow() const { return m_pressed.isValid() ? m_pressed.row() : -1; }
    /// The tile the keys act on, -1 when none.
    int currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

Q_SIGNALS:
    void toggled(const QString& path);
    void revealRequested(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    void repaintPath(const QString& path);
    /// Puts the ring's stand-in over the current tile and names the grid after it.
    void placeCurrent();

    ScreenshotsStore& m_store;
    bool m_largeText;
    class Model;
    Model* m_model;
    QPersistentModelIndex m_pressed;
    /// An empty widget over the current tile: the focus ring goes round it.
    QWidget* m_current;
    mutable QHash<QString, QString> m_captions;
};

} // namespace tidora
