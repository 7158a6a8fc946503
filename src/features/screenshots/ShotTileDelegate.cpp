// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/screenshots/ShotTileDelegate.h"

#include "features/screenshots/ScreenshotsStore.h"
#include "features/screenshots/ShotGrid.h"
#include "features/screenshots/ShotThumbs.h"
#include "ui/Icons.h"
#include "ui/Palette.h"
#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tidora {

namespace {
constexpr int kCaptionGap = 5;
constexpr qreal kBoxSide = 18;
constexpr qreal kBoxInset = 7;

void paintSelectBox(QPainter& p, const QRectF& box, bool on)
{
    if (on) {
        const QList<QColor>& colors = Palette::primary();
        QLinearGradient g(box.topLeft(), box.bottomRight());
        // Spreads the colours evenly from the top-left to the bottom-right corner: three of them
        // would sit at 0, 0.5 and 1.
        for (int i = 0; i < colors.size(); ++i)
            g.setColorAt(qreal(i) / (colors.size() - 1), colors[i]);
        p.fillPath(Shapes::rounded(box, 6), g);
        const qreal side = Symbols::side(13) * 0.8;
        Symbols::paint(p, QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                       QStringLiteral("checkmark"), QColor(Qt::white), Symbols::Weight::bold);
    } else {
        // On a picture the bare outline would vanish; a pale plate keeps it readable.
        p.fillPath(Shapes::rounded(box, 6), QColor(255, 255, 255, 200));
        Shapes::strokeInside(p, box, 6, Palette::withOpacity(SystemColors::secondary(), 0.55), 1.2);
    }
}
} // namespace

ShotTileDelegate::ShotTileDelegate(ShotGrid& grid, ScreenshotsStore& store)
    : QStyledItemDelegate(&grid), m_grid(grid), m_store(store)
{
}

QSize ShotTileDelegate::cellSize() const
{
    // Measured with the font `paint` draws the caption in, so a larger text size makes the cells
    // taller and the line still fits.
    const int caption = QFontMetrics(m_grid.captionFont()).height();
    // The width is 168 + 14 = 182 and the height 104 + 5 + 16 = 125 plus the caption.
    return {ShotThumbs::kTile.width() + ShotGrid::kColumnGap,
            ShotThumbs::kTile.height() + kCaptionGap + caption + ShotGrid::kRowGap};
}

QRect ShotTileDelegate::tileRect(const QRect& cell) const
{
    // The pad shifts the tile inside its own cell: in a cell starting at x = 182 the tile runs
    // from 196 to 364, the cell's right edge, so the column gap lies to its left.
    return QRect(cell.topLeft() + QPoint(ShotGrid::kPad, ShotGrid::kPad), ShotThumbs::kTile);
}

QSize ShotTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return cellSize();
}

void ShotTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QList<Shot>& shots = m_grid.shots();
    if (!index.isValid() || index.row() >= shots.size())
        return;
    const Shot& shot = shots[index.row()];
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // The resting box stays the reference for the caption, which therefore does not move when the
    // tile grows or shrinks.
    const QRect rest = tileRect(option.rect);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool pressed = m_grid.pressedRow() == index.row();
    // A press wins over the hover. At 1.03 the tile is 173.04 wide, 2.52 more on each side.
    const qreal scale = pressed ? 0.96 : hovered ? 1.03 : 1.0;
    // Converted first because the centre of an integer QRect is rounded: for x from 14 to 182 this
    // gives 98, not 97.
    const QPointF centre = QRectF(rest).center();
    const QSizeF size(rest.width() * scale, rest.height() * scale);
    const QRectF tile(centre - QPointF(size.width() / 2, size.height() / 2), size);

    Shadow shadow;
    shadow.color = QColor(0, 0, 0, hovered ? 38 : 13);
    shadow.blur = hovered ? 10 : 3;
    shadow.offset = QPointF(0, hovered ? 5 : 1);
    // Drawn before the clip below, which would cut away all that falls outside the tile.
    shadow.paint(p, tile, kTileRadius);

    const QPainterPath shape = Shapes::rounded(tile, kTileRadius);
    p.save();
    p.setClipPath(shape);
    // Three cases: a picture is drawn, a null entry means none could be made and gives the icon,
    // and no entry at all asks the store.
    const auto found = m_store.thumbs().constFind(shot.url);
    if (found != m_store.thumbs().cend() && !found->isNull()) {
        p.drawImage(tile, *found);
    } else {
        p.fillRect(tile, Palette::withOpacity(SystemColors::secondary(), 0.12));
        if (found != m_store.thumbs().cend()) {
            const qreal side = 48 * scale;
            const QRectF iconBox(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
            Icons::of(shot.url).paint(&p, iconBox.toAlignedRect());
        } else {
            // `found` is not read after this call, so the store may change its thumbs here.
            // Repaints ask again until an entry exists.
            m_store.thumb(shot, option.widget ? option.widget->devicePixelRatioF() : 1.0);
        }
    }
    // Ends the clip, so the border and box are drawn without it.
    p.restore();

    if (shot.selected)
        Shapes::strokeInside(p, tile, kTileRadius, SystemColors::accent(), 2.5);
    else
        Shapes::strokeInside(p, tile, kTileRadius, Palette::withOpacity(SystemColors::secondary(), 0.2), 0.5);

    // The inset follows the scale but the box keeps its 18 points. At rest, with the tile's right
    // edge at 182, it spans 157 to 175.
    const QRectF box(tile.right() - kBoxInset * scale - kBoxSide, tile.top() + kBoxInset * scale, kBoxSide, kBoxSide);
    paintSelectBox(p, box, shot.selected);

    p.setFont(m_grid.captionFont());
    p.setPen(SystemColors::secondary());
    // QRect's `bottom()` is the last row inside, hence the + 1: a tile from 14 to 118 puts the
    // caption at 123.
    const QRect caption(rest.left() + 2, rest.bottom() + 1 + kCaptionGap, rest.width() - 2,
                        QFontMetrics(m_grid.captionFont()).height());
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_grid.caption(index.row()));
    p.restore();
}

} // namespace tidora
