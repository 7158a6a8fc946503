// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SecondaryButton.h"

#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/LayerEffect.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
// Measures and paints a capsule button with an optional symbol before its title. Hover and press
// amounts come from Pressable; each change reaches refreshLayer, which turns them into a scale and
// opacity on the LayerEffect, while paintEvent draws the content at its normal size. Setters that
// affect the size call updateGeometry so the layout asks for the hints again. The text scale is
// read once, at construction.
constexpr qreal kSecondarySymbolGap = 6;
const Spring kSecondaryHover{0.4, 0.7};
} // namespace

SecondaryButton::SecondaryButton(const QString& title, qreal height, bool fullWidth, QWidget* parent)
    : Pressable(Kind::button, parent), m_height(height), m_fullWidth(fullWidth), m_textScale(Fonts::textScale()),
      m_layer(LayerEffect::of(this))
{
    setHoverSpring(kSecondaryHover);
    setText(title);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &Pressable::pressStateChanged, this, &SecondaryButton::refreshLayer);
    // No press state has been signalled yet, so the first scale and opacity are applied here.
    refreshLayer();
}

void SecondaryButton::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
    update();
}

void SecondaryButton::setSymbol(const QString& name)
{
    m_symbol = name;
    updateGeometry();
    update();
}

void SecondaryButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void SecondaryButton::setButtonHeight(qreal height)
{
    m_height = height;
    updateGeometry();
}

void SecondaryButton::setFontSize(qreal points)
{
    m_fontSize = points;
    updateGeometry();
}

void SecondaryButton::setInset(qreal inset)
{
    m_inset = inset;
    updateGeometry();
}

QFont SecondaryButton::labelFont() const
{
    return Fonts::system(m_fontSize * m_textScale, QFont::DemiBold);
}

QSize SecondaryButton::sizeHint() const
{
    // Measured at full font size: a 60-point title with the default inset of 18 and no symbol
    // gives 60 + 36 = 96.
    qreal w = QFontMetricsF(labelFont()).horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        w += Symbols::side(m_fontSize * m_textScale) + kSecondarySymbolGap;
    return QSize(int(std::ceil(w + 2 * m_inset)), int(std::ceil(m_height)));
}

QSize SecondaryButton::minimumSizeHint() const
{
    // Leaves 24 points between the insets, 60 in all by default; a title that needs more is shrunk
    // and then elided when painted.
    return QSize(int(2 * m_inset + 24), int(std::ceil(m_height)));
}

qreal SecondaryButton::currentScale() const
{
    const qreal grown = 1 + (isEnabled() ? 0.02 : 0) * hoverAmount();
    // Pressing blends from the hovered size to 0.97: full hover alone gives 1.02, half pressed
    // 0.995, fully pressed 0.97 whatever the hover. A disabled button does not grow.
    return grown + (0.97 - grown) * pressAmount();
}

void SecondaryButton::refreshLayer()
{
    m_layer->setScale(currentScale());
    m_layer->setOpacity(isEnabled() ? 1 : 0.45);
    update();
}

void SecondaryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres a capsule of m_height in a taller widget and insets it by another half point: with
    // height 40 and m_height 36, it is 2.5 from the top and the bottom.
    const QRectF r =
        QRectF(rect()).adjusted(0.5, (height() - m_height) / 2 + 0.5, -0.5, -(height() - m_height) / 2 - 0.5);
    Glass::paint(p, Shapes::capsule(r), hoverAmount() > 0.5);
    const QColor ink = SystemColors::primary();
    const qreal side = m_symbol.isEmpty() ? 0 : Symbols::side(m_fontSize * m_textScale);
    const QRectF label = r.adjusted(m_inset, 0, -m_inset, 0);
    // The symbol and its gap are taken off first, so the title alone shrinks. At least 1 point is
    // kept so that a very narrow button does not pass a zero or negative width on.
    const qreal room = std::max<qreal>(1, label.width() - (side > 0 ? side + kSecondarySymbolGap : 0));
    const QFont font = Fonts::fitted(labelFont(), text(), room, 0.8);
    const QFontMetricsF fm(font);
    const QString shown = Fonts::elided(font, text(), room);
    const qreal textW = fm.horizontalAdvance(shown);
    const qreal total = textW + (side > 0 ? side + kSecondarySymbolGap : 0);
    // Symbol, gap and title are centred as one group, using the width of the text as finally
    // shown.
    qreal x = label.center().x() - total / 2;
    if (side > 0) {
        Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), m_symbol, ink, Symbols::Weight::bold);
        x += side + kSecondarySymbolGap;
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QPointF(x, r.center().y() - (fm.ascent() + fm.descent()) / 2 + fm.ascent()), shown);
}

bool SecondaryButton::hitButton(const QPoint& pos) const
{
    // Clicks in the corners outside the capsule do not count.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos));
}

} // namespace tidora
