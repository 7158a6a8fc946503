// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Pill.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kPillPadX = 8;
constexpr qreal kPillPadY = 3;
} // namespace

Pill::Pill(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), m_color(color), m_font(Fonts::system(13 * Fonts::textScale(), QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void Pill::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Pill::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor Pill::foreground() const
{
    return SystemColors::isSecondary(m_color) ? SystemColors::secondary() : m_color;
}

QColor Pill::fill() const
{
    return Palette::withOpacity(SystemColors::isSecondary(m_color) ? SystemColors::gray() : m_color, 0.15);
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text) + 2 * kPillPadX)),
                 int(std::ceil(fm.height() + 2 * kPillPadY)));
}

QSize Pill::minimumSizeHint() const
{
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(fm.horizontalAdvance(m_text) * 0.5 + 2 * kPillPadX)), sizeHint().height());
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(Shapes::capsule(r), fill());
    const QRectF textBox = r.adjusted(kPillPadX, 0, -kPillPadX, 0);
    const QFont f = Fonts::fitted(m_font, m_text, textBox.width(), 0.7);
    p.setFont(f);
    p.setPen(foreground());
    p.drawText(textBox, Qt::AlignCenter, Fonts::elided(f, m_text, textBox.width()));
}

} // namespace tidora
