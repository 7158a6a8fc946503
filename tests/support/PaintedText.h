#pragma once

#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QStringList>
#include <QWidget>

namespace tidora::test {

/// One text item as a widget drew it.
struct DrawnText {
    QPointer<QWidget> painter; ///< whose paint event drew it
    QString text;
    QRectF drawn; ///< where the whole text stands, in the rendered widget's coordinates
    QRegion clip; ///< what the painter lets show there; empty: no clip but the widget's
};

/// Every text item `widget` and its visible children draw, in paint order.
QList<DrawnText> drawnText(QWidget* widget);

/// Every text `widget` and its visible children draw, in paint order, as the painter is handed it:
/// labels, buttons, fields and custom-painted text alike.
QStringList paintedText(QWidget* widget);

} // namespace tidora::test
