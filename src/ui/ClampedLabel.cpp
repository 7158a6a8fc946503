// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ClampedLabel.h"

#include "ui/Labels.h"

#include <QFontMetricsF>
#include <QPainter>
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
    : QWidget(parent), m_text(text), m_maxLines(std::max(maxLines, 1)), m_color(color)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(text);
    setAccessibleName(text);
}

void ClampedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Labels::textChanged(this, text);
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
    if (width <= 0 || lineCount(m_text, width) <= m_maxLines)
        return m_text;
    // The most characters, split evenly around the ellipsis, that still fit.
    const QChar ellipsis(0x2026);
    auto kept = [this, ellipsis](qsizetype n) -> QString {
        return m_text.left(n - n / 2) + ellipsis + m_text.right(n / 2);
    };
    qsizetype low = 0;
    qsizetype high = m_text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCount(kept(mid), width) <= m_maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    return kept(low);
}

int ClampedLabel::heightForWidth(int width) const
{
    const int lines = std::clamp(lineCount(shownText(width), width), 1, m_maxLines);
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * lines));
}

QSize ClampedLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.lineSpacing())));
}

QSize ClampedLabel::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

void ClampedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    QTextLayout layout(shownText(width()), font());
    layout.setTextOption(wrapping());
    const qreal spacing = QFontMetricsF(font()).lineSpacing();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += spacing;
    }
    layout.endLayout();
    layout.draw(&p, QPointF(0, 0));
}

} // namespace tidora
