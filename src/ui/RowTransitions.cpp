#include "ui/RowTransitions.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QLayout>
#include <QWidget>

namespace tidora::RowTransitions {

void enter(QWidget* row)
{
    if (!Motion::enabled())
        return;
    auto* shown = new AnimatedValue(0, row);
    LayerEffect* layer = LayerEffect::of(row);
    const qreal rise = qMax(12, row->sizeHint().height() / 2);
    QObject::connect(shown, &AnimatedValue::changed, row,
                     [layer, rise](qreal v) { layer->setEntrance(v, -(1 - v) * rise); });
    QObject::connect(shown, &AnimatedValue::finished, shown, &QObject::deleteLater);
    layer->setEntrance(0, -rise);
    shown->animateTo(1, Motion::row());
}

void leave(QWidget* row)
{
    QWidget* holder = row->parentWidget();
    if (holder && holder->layout())
        holder->layout()->removeWidget(row);
    if (!Motion::enabled() || !holder || !row->isVisible()) {
        row->deleteLater();
        return;
    }
    row->raise();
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

} // namespace tidora::RowTransitions
