#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace tidora::test {

/// A text that was drawn larger than the room it was drawn into: part of it is cut off.
struct ClippedText {
    QString text;
    QRect drawn;    ///< where the whole text would stand, in the widget's coordinates
    QRect room;     ///< the part of it that shows
    QString widget; ///< class and object name of the deepest widget under the text

    QString describe() const;
};

/// Renders `widget` at its current size and lists every text item (labels, buttons and custom
/// painting alike) that the painter's clip, or the bounds of the widget drawing it, cut by more than
/// `tolerance` pixels. Scroll areas inside are not followed: render their page on its own.
QList<ClippedText> clippedText(QWidget* widget, int tolerance = 1);

} // namespace tidora::test
