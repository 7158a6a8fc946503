// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <string>

class QWidget;

namespace tidora::test {

/// A text a widget draws beyond the room it has: past its own edges, past an ancestor's, or past
/// the clip the widget set itself. Text cut by a scroll area's viewport is not counted (scrolling
/// is not clipping), but a viewport narrower than its content is (see `overflowingScrollAreas`).
struct ClippedText {
    QString text;
    QString widget; // class and object name of the widget that drew it
    QRectF drawn;   // where the text went, in the drawing widget's coordinates
    QRectF room;    // what was visible of that widget, same coordinates
};

/// Every text `widget` and its visible children draw that does not fit its room, in paint order;
/// the pages of scroll areas inside are looked at whole, scrolled out of view or not.
/// Labels, buttons and custom-painted text alike; a tolerance of a pixel absorbs rounding.
QList<ClippedText> clippedText(QWidget* widget);

/// Scroll areas below `widget` whose content is wider than their viewport while they never scroll
/// sideways: their right edge is cut off.
QStringList overflowingScrollAreas(QWidget* widget);

/// Scroll areas below `widget` that may scroll sideways and have to: what lies past their right edge
/// (a table's last columns) is out of sight until the user scrolls.
QStringList sidewaysScrollingAreas(QWidget* widget);

QString describe(const ClippedText& clip);

/// Shows `content` (taking it over) on its own, `width` wide with the height it asks for at that
/// width, or at its own size when `width` is 0, and lists what it cuts off, one line per text.
std::string clippedIn(QWidget* content, int width = 0);

} // namespace tidora::test
