// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/overview/SpacedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tidora {

SpacedText::SpacedText(const QString& text, const QFont& font, const QColor& color, qreal extraLeading, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(font), m_color(color), m_leading(extraLeading)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void SpacedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

template <typename Line> qreal SpacedText::layOut(qreal width, Line line) const
{
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    bool first = true;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(std::max<qreal>(width, 1));
        if (!first)
            y += m_leading;
        first = false;
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    layout.endLayout();
    line(layout);
    return y;
}

int SpacedText::heightForWidth(int width) const
{
    return int(std::ceil(layOut(width, [](const QTextLayout&) {})));
}

QSize SpacedText::sizeHint() const
{
    const int w = 320;
    return QSize(w, heightForWidth(w));
}

QSize SpacedText::minimumSizeHint() const
{
    return QSize(40, int(std::ceil(QFontMetricsF(m_font).height())));
}

void SpacedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    layOut(width(), [&p](const QTextLayout& layout) { layout.draw(&p, QPointF(0, 0)); });
}

} // namespace tidora
