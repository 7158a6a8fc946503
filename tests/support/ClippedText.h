#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace tidora::test {

/// A text that is drawn wider than the room it is shown in, or a wrapped label taller than its box.
struct ClippedText {
    QString text;
    QString where; ///< the object name or class of the widget that shows it
    int overflow;  ///< pixels cut off
};

/// Every text `widget` and its visible children draw (labels, buttons and custom-painted text alike)
/// that is cut off at the edge of the widget drawing it, plus every word-wrapped label whose lines
/// need more height than it has. Texts scrolled out of view are not reported.
QList<ClippedText> clippedText(QWidget* widget);

/// One line per clipped text, for the screen tools' reports.
QString describe(const ClippedText& clip);

} // namespace tidora::test
