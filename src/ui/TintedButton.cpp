// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TintedButton.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
// Draws a capsule button of fixed height in one colour: a faint fill, a thin rim, and a bold
// symbol and title at full strength. The size hint measures the title at its full size, and
// paintEvent fits it again to the width really given, shrinking and then cutting it. Both use the
// same font, paddings and gap, so a change to one must be made in the other.
constexpr int kTintHeight = 28;
constexpr qreal kTintPadX = 12;
constexpr qreal kTintGap = 5;
} // namespace

TintedButton::TintedButton(const QString& title, const QColor& color, const QString& symbol, QWidget* parent)
    : Pressable(Kind::button, parent), m_color(color), m_symbol(symbol), m_textScale(Fonts::textScale())
{
    setText(title);
    setHoverSpring(Spring{0.15, 1.0});
    setPressScale(0.97);
    setFixedHeight(kTintHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TintedButton::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
    update();
}

void TintedButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QFont TintedButton::labelFont() const
{
    // The text scale was read once in the constructor, so a later change does not reach an
    // existing button.
    return Fonts::system(13 * m_textScale, QFont::DemiBold);
}

qreal TintedButton::fillOpacity() const
{
    const qreal rest = 0.13 + (0.20 - 0.13) * hoverAmount();
    // Press blends from whatever the hover has reached: full hover gives 0.20, half a press on top
    // of it 0.23, and a full press 0.26 with or without hover.
    return rest + (0.26 - rest) * pressAmount();
}

QSize TintedButton::sizeHint() const
{
    qreal w = QFontMetricsF(labelFont()).horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        w += Symbols::side(13 * m_textScale) + kTintGap;
    // Rounded up so that the title is not squeezed by a fraction: a text 50.3 wide without a
    // symbol asks for 75.
    return QSize(int(std::ceil(w + 2 * kTintPadX)), kTintHeight);
}

QSize TintedButton::minimumSizeHint() const
{
    return QSize(int(2 * kTintPadX + 24), kTintHeight);
}

void TintedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(Shapes::capsule(r), Palette::withOpacity(m_color, fillOpacity()));
    Shapes::strokeCapsuleInside(p, r, Palette::withOpacity(m_color, 0.25), 0.5);
    // Set after the fill and the rim, so a disabled button dims only its symbol and title.
    if (!isEnabled())
        p.setOpacity(0.45);
    const qreal side = m_symbol.isEmpty() ? 0 : Symbols::side(13 * m_textScale);
    const QRectF label = r.adjusted(kTintPadX, 0, -kTintPadX, 0);
    // At least 1, so that a very narrow button still passes a positive width to the fitting.
    const qreal room = std::max<qreal>(1, label.width() - (side > 0 ? side + kTintGap : 0));
    const QFont font = Fonts::fitted(labelFont(), text(), room, 0.8);
    const QFontMetricsF fm(font);
    const QString shown = Fonts::elided(font, text(), room);
    const qreal total = fm.horizontalAdvance(shown) + (side > 0 ? side + kTintGap : 0);
    // Symbol, gap and title are centred together as one group.
    qreal x = label.center().x() - total / 2;
    if (side > 0) {
        Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), m_symbol, m_color, Symbols::Weight::bold);
        x += side + kTintGap;
    }
    p.setFont(font);
    p.setPen(m_color);
    // The point given to drawText is on the baseline: with a centre at 14, an ascent of 12 and a
    // descent of 4, it lies at 18.
    p.drawText(QPointF(x, r.center().y() - (fm.ascent() + fm.descent()) / 2 + fm.ascent()), shown);
}

bool TintedButton::hitButton(const QPoint& pos) const
{
    // The corners outside the rounded ends do not count as the button.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos));
}

} // namespace tidora
