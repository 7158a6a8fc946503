// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/review/ReviewMarks.h"

#include "features/review/ReviewLook.h"
#include "ui/Palette.h"
#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace tidora {

namespace {
// sizeHint and paintEvent both measure with these two constants, so the reserved room and the
// drawing change together.
constexpr qreal kPillSymbol = 11;
constexpr qreal kPillText = 12;
} // namespace

ReviewBadge::ReviewBadge(const QString& symbol, const QColor& color, qreal side, qreal symbolPoints, qreal radius,
                         bool shadow, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color), m_side(side), m_points(symbolPoints), m_radius(radius),
      m_shadow(shadow)
{
    setFixedSize(int(side), int(side));
    // Clicks go through to the widget underneath, so a badge placed on something clickable does
    // not swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReviewBadge::set(const QString& symbol, const QColor& color)
{
    m_symbol = symbol;
    m_color = color;
    // Only a repaint is needed, because the widget's size comes from the side given at
    // construction and not from the symbol.
    update();
}

void ReviewBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, m_side, m_side);
    // Painted before the square so that the square covers the middle of the shadow. The shape
    // casting it is inset by 2 on each side: for a side of 40 it spans 2 to 38.
    if (m_shadow)
        Shadow{Palette::withOpacity(m_color, 0.35), 8, QPointF(0, 4)}.paint(p, r.adjusted(2, 2, -2, -2), m_radius);
    QLinearGradient wash(r.topLeft(), r.bottomRight());
    wash.setColorAt(0, m_color);
    wash.setColorAt(1, Palette::withOpacity(m_color, 0.65));
    p.fillPath(Shapes::rounded(r, m_radius), wash);
    const qreal glyph = Symbols::side(m_points * 1.0);
    // Centres the glyph in the square: with a side of 40 and a glyph of 20, it starts at 10 both
    // across and down.
    const QRectF mark(r.center().x() - glyph / 2, r.center().y() - glyph / 2, glyph, glyph);
    Symbols::paint(p, mark, m_symbol, QBrush(Qt::white), Symbols::Weight::bold);
}

ReviewPill::ReviewPill(const QString& symbol, const QColor& color, const QString& text, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color), m_text(text)
{
    // With both directions fixed, a layout gives the pill exactly its sizeHint, which is what
    // keeps the text whole.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(text);
}

QSize ReviewPill::sizeHint() const
{
    const QFontMetricsF text(ReviewLook::font(kPillText, QFont::DemiBold));
    const qreal glyph = Symbols::side(kPillSymbol * 1.0);
    // Across: 7 of padding, the glyph, a gap of 4, the text and 7 again. A glyph of 13 and a text
    // of 40.2 make 71.2, rounded up to 72 so that the fraction is not cut off. The height leaves 3
    // above and 3 below the taller of the two.
    return QSize(int(std::ceil(7 + glyph + 4 + text.horizontalAdvance(m_text) + 7)),
                 int(std::ceil(std::max(glyph, text.height()) + 6)));
}

void ReviewPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.fillPath(Shapes::capsule(r), Palette::withOpacity(m_color, 0.12));
    const qreal glyph = Symbols::side(kPillSymbol * 1.0);
    Symbols::paint(p, QRectF(7, (r.height() - glyph) / 2, glyph, glyph), m_symbol, QBrush(m_color));
    p.setFont(ReviewLook::font(kPillText, QFont::DemiBold));
    p.setPen(m_color);
    // The offsets must match sizeHint; 18 is the two paddings of 7 plus the gap of 4. In a pill 72
    // wide with a glyph of 13, the text starts at 24, gets 41 and ends 7 before the right edge.
    p.drawText(QRectF(7 + glyph + 4, 0, r.width() - glyph - 18, r.height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace tidora
