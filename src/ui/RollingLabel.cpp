// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RollingLabel.h"

#include "ui/RollingText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

RollingLabel::RollingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), m_text(new RollingText(this)), m_font(font), m_color(color)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_text, &RollingText::changed, this, qOverload<>(&QWidget::update));
    m_text->setText(text, false);
    setAccessibleName(text);
}

void RollingLabel::setText(const QString& text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text, isVisible());
    setAccessibleName(text);
    if (m_tip)
        setToolTip(text);
    updateGeometry();
}

QString RollingLabel::text() const
{
    return m_text->text();
}

void RollingLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void RollingLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void RollingLabel::setFullTextTip(bool on)
{
    m_tip = on;
    setToolTip(on ? m_text->text() : QString());
}

QSize RollingLabel::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text->text()))) + 1, int(std::ceil(fm.height())));
}

QSize RollingLabel::minimumSizeHint() const
{
    return QSize(std::min(sizeHint().width(), 24), int(std::ceil(QFontMetricsF(m_font).height())));
}

void RollingLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_text->paint(p, QRectF(rect()), m_font, m_color, m_alignment, m_minScale);
}

} // namespace tidora
