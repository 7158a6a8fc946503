// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WrappingLabel.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace tidora {

// Measures and lays out wrapping text: the size hints offer a single line, while layOut breaks the
// text at the width it is given and returns the height that takes.
WrappingLabel::WrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : WrappedText(text, font, color, false, parent)
{
}

QSize WrappingLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Rounded up with a pixel to spare, so the text fits unbroken: an advance of 80.2 gives a
    // width of 82.
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 1, int(std::ceil(fm.lineSpacing())));
}

QSize WrappingLabel::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

qreal WrappingLabel::layOut(QTextLayout& layout, int width) const
{
    layout.setText(text());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, since the minimum hint lets the width shrink to 0.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, spacing * lines));
        ++lines;
    }
    layout.endLayout();
    return spacing * std::max(lines, 1);
}

} // namespace tidora
