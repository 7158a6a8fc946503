// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RowTransitions.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QLayout>
#include <QWidget>

namespace tidora::RowTransitions {

// Animates rows through their LayerEffect with a temporary AnimatedValue parented to the row, so
// it dies with the row if that goes first. Entering and moving shift the drawn layer and delete
// the value when finished; leaving moves the widget itself and deletes the whole row.
void enter(QWidget* row)
{
    if (!Motion::enabled())
        return;
    auto* shown = new AnimatedValue(0, row);
    LayerEffect* layer = LayerEffect::of(row);
    // Half the row's height, but at least 12: a 50-point row drops 25, a 16-point row 12.
    const qreal rise = qMax(12, row->sizeHint().height() / 2);
    QObject::connect(shown, &AnimatedValue::changed, row,
                     [layer, rise](qreal v) { layer->setEntrance(v, -(1 - v) * rise); });
    QObject::connect(shown, &AnimatedValue::finished, shown, &QObject::deleteLater);
    // Puts the row in its starting state before the first animation step, so it does not flash in
    // its final place.
    layer->setEntrance(0, -rise);
    shown->animateTo(1, Motion::row());
}

namespace {
// QLayout::removeWidget looks at its own items only; a list keeps its rows in a nested layout.
bool takeOut(QLayout* layout, QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // Deleting the layout item leaves the widget alive. The loop ends here because the
            // removal shifts the later indexes.
            delete layout->takeAt(i);
            return true;
        }
        if (item->layout() && takeOut(item->layout(), widget))
            return true;
    }
    return false;
}
} // namespace

void leave(QWidget* row)
{
    QWidget* holder = row->parentWidget();
    if (holder && holder->layout())
        takeOut(holder->layout(), row);
    if (!Motion::enabled() || !holder || !row->isVisible()) {
        row->deleteLater();
        return;
    }
    row->raise();
    // Once out of the layout the row keeps its last position, and the slide is measured from
    // there.
    const QPoint start = row->pos();
    auto* gone = new AnimatedValue(0, row);
    LayerEffect* layer = LayerEffect::of(row);
    QObject::connect(gone, &AnimatedValue::changed, row, [row, layer, start](qreal v) {
        row->move(start + QPoint(qRound(40 * v), 0));
        layer->setOpacity(1 - qBound(0.0, v, 1.0));
    });
    QObject::connect(gone, &AnimatedValue::finished, row, &QObject::deleteLater);
    gone->animateTo(1, Motion::row());
}

void move(QWidget* row, int dy)
{
    if (!Motion::enabled() || dy == 0)
        return;
    // Starts at the opposite of the layout's shift: after a move down by 30 the row is drawn at
    // -30, where it was, and glides to 0.
    auto* offset = new AnimatedValue(-dy, row);
    LayerEffect* layer = LayerEffect::of(row);
    QObject::connect(offset, &AnimatedValue::changed, row, [layer](qreal v) { layer->setEntrance(1, v); });
    QObject::connect(offset, &AnimatedValue::finished, offset, &QObject::deleteLater);
    layer->setEntrance(1, -dy);
    offset->animateTo(0, Motion::row());
}

} // namespace tidora::RowTransitions
