// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElidedLabel.h"

#include "ui/Fonts.h"
#include "ui/Labels.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

// Keeps the whole text and decides what to show only while painting: the font is shrunk first if
// allowed, then the text is cut to the current width in that same font. The appearance setters
// therefore just store and repaint.
ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    // Empty text always passes, so the constructor's first call reaches Labels even though m_text
    // already starts out empty.
    if (text == m_text && !text.isEmpty())
        return;
    m_text = text;
    Labels::textChanged(this, text);
}

void ElidedLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setMinimumScale(qreal scale)
{
    m_minScale = scale;
    update();
}

QFont ElidedLabel::drawnFont() const
{
    return m_minScale < 1 ? Fonts::fitted(font(), m_text, width(), m_minScale) : font();
}

QString ElidedLabel::shownText() const
{
    return Fonts::elided(drawnFont(), m_text, width(), m_mode);
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Measured in the unshrunk font and rounded up with one to spare: an advance of 57.2 asks for
    // 59.
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, int(std::ceil(QFontMetricsF(font()).height())));
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(drawnFont());
    p.setPen(m_color);
    // Only the horizontal part of the alignment counts.
    p.drawText(QRectF(rect()), (m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shownText());
}

} // namespace tidora
