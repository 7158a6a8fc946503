// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WrappedText.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tidora {

// Measures and paints through the same hook, layOut, so the height reported for a width matches
// the lines drawn at that width. Both build a fresh QTextLayout with the widget's font and keep
// nothing, so setText only has to ask for new geometry and a repaint.
WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& color, bool withTooltip,
                         QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_withTooltip(withTooltip)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (withTooltip)
        setToolTip(text);
    setAccessibleName(text);
}

void WrappedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_withTooltip)
        setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

int WrappedText::heightForWidth(int width) const
{
    QTextLayout layout(QString(), font());
    // Rounded up, so lines taking 33.2 get 34 and the last one isn't cut.
    return int(std::ceil(layOut(layout, width)));
}

void WrappedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    QTextLayout layout(QString(), font());
    layOut(layout, width());
    layout.draw(&p, QPointF(0, 0));
}

} // namespace tidora
