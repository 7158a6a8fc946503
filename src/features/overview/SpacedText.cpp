// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SpacedText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace tidora {

// Lays text out line by line with extra leading between the lines, none above the first or below
// the last, and returns the total height.
SpacedText::SpacedText(const QString& text, const QFont& font, const QColor& color, qreal extraLeading, QWidget* parent)
    : WrappedText(text, font, color, false, parent), m_leading(extraLeading)
{
}

qreal SpacedText::layOut(QTextLayout& layout, int width) const
{
    layout.setText(text());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Clamped to at least 1, so a widget without a width yet still gives the line a positive
        // one.
        line.setLineWidth(std::max(width, 1));
        // Three lines of height 16 with a leading of 4 end at 16 + 4 + 16 + 4 + 16 = 56.
        if (!first)
            y += m_leading;
        first = false;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

QSize SpacedText::sizeHint() const
{
    const int w = 320;
    return QSize(w, heightForWidth(w));
}

QSize SpacedText::minimumSizeHint() const
{
    return QSize(40, int(std::ceil(QFontMetricsF(font()).height())));
}

} // namespace tidora
