// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LinkButton.h"

#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
constexpr qreal kLeadingGap = 4;
constexpr qreal kTrailingGap = 3;
} // namespace

// The fixed policy holds the button at sizeHint(), so whatever changes the title or symbol must
// call updateGeometry(). A symbol passed here leads the title at the title's own point size until
// setTrailingSymbol() moves it behind.
LinkButton::LinkButton(const QString& title, qreal points, const QString& symbol, QWidget* parent)
    : Pressable(Kind::link, parent), m_points(points), m_symbol(symbol), m_symbolPoints(points)
{
    setText(title);
    setFont(Fonts::system(points));
    setFocusRadius(4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LinkButton::setTitle(const QString& title)
{
    if (title == text())
        return;
    setText(title);
    updateGeometry();
    update();
}

void LinkButton::setTrailingSymbol(const QString& symbol, qreal points)
{
    m_symbol = symbol;
    m_symbolPoints = points;
    m_trailing = true;
    updateGeometry();
    update();
}

// Includes the gap on the symbol's side, and is 0 without a symbol so that no empty gap is
// reserved.
qreal LinkButton::symbolWidth() const
{
    if (m_symbol.isEmpty())
        return 0;
    return Symbols::side(m_symbolPoints) + (m_trailing ? kTrailingGap : kLeadingGap);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    const qreal w = fm.horizontalAdvance(text()) + symbolWidth();
    // Rounding up and adding 2 leaves paintEvent(), which starts at x = 1, enough room to show the
    // title whole: an advance of 50.3 gives 53, of which 52 is left for the text.
    return QSize(int(std::ceil(w)) + 2, int(std::ceil(fm.height())));
}

QSize LinkButton::minimumSizeHint() const
{
    // Only a caller that lets it shrink (a policy other than fixed) sees this: then the title is
    // elided, with the whole of it as the tooltip.
    const QSize full = sizeHint();
    // Room for the symbol and about six characters, capped at the full width so a short title
    // never has a minimum above its hint.
    return QSize(std::min(full.width(), int(std::ceil(symbolWidth() + 6 * QFontMetricsF(font()).averageCharWidth()))),
                 full.height());
}

void LinkButton::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    setToolTip(width() < sizeHint().width() ? text() : QString());
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = isEnabled() ? SystemColors::accent() : SystemColors::tertiary();
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.6f);
    const qreal side = m_symbol.isEmpty() ? 0 : Symbols::side(m_symbolPoints);
    qreal x = 1;
    if (side > 0 && !m_trailing) {
        Symbols::paint(p, QRectF(x, (height() - side) / 2, side, side), m_symbol, color);
        x += side + kLeadingGap;
    }
    // A leading symbol has already moved x, so only a trailing one is subtracted here: width 100
    // and side 12 leave 100 - 1 - 15 = 84.
    const qreal room = width() - x - (m_trailing ? symbolWidth() : 0);
    const QString shown = Fonts::elided(font(), text(), room);
    p.setFont(font());
    p.setPen(color);
    p.drawText(QRectF(x, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (side > 0 && m_trailing) {
        // Measured from the elided text, so the symbol follows the last glyph shown rather than
        // sitting at the right edge.
        const qreal after = x + QFontMetricsF(font()).horizontalAdvance(shown) + kTrailingGap;
        Symbols::paint(p, QRectF(after, (height() - side) / 2, side, side), m_symbol, color);
    }
}

} // namespace tidora
