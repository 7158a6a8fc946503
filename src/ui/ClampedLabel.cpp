// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ClampedLabel.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace tidora {

namespace {

QTextOption wrapping()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

ClampedLabel::ClampedLabel(const QString& text, int maxLines, const QFont& font, const QColor& color, QWidget* parent)
    : WrappedText(text, font, color, true, parent), m_maxLines(std::max(maxLines, 1))
{
}

int ClampedLabel::lineCount(const QString& text, int width) const
{
    QTextLayout layout(text, font());
    layout.setTextOption(wrapping());
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString ClampedLabel::shownText(int width) const
{
    if (width <= 0 || lineCount(text(), width) <= m_maxLines)
        return text();
    // The most characters, split evenly around the ellipsis, that still fit.
    const QChar ellipsis(0x2026);
    auto kept = [this, ellipsis](qsizetype n) -> QString {
        return text().left(n - n / 2) + ellipsis + text().right(n / 2);
    };
    qsizetype low = 0;
    qsizetype high = text().size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCount(kept(mid), width) <= m_maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    return kept(low);
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(fm.horizontalAdvance(text()))) + 1, int(std::ceil(fm.lineSpacing())));
}

QSize ClampedLabel::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

qreal ClampedLabel::layOut(QTextLayout& layout, int width) const
{
    const QString shown = shownText(width);
    layout.setText(shown);
    layout.setTextOption(wrapping());
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, spacing * lines));
        ++lines;
    }
    layout.endLayout();
    return spacing * std::clamp(lines, 1, m_maxLines);
}

} // namespace tidora
