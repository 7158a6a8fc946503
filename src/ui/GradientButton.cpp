// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GradientButton.h"

#include "ui/AnimatedValue.h"
#include "ui/FocusKeeper.h"
#include "ui/Fonts.h"
#include "ui/LayerEffect.h"
#include "ui/Palette.h"
#include "ui/RollingText.h"
#include "ui/ShadowCaster.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tidora {

namespace {
constexpr qreal kInset = 18;
constexpr qreal kSymbolGap = 6;
const Spring kHover{0.4, 0.7};

// A corner radius past half the height: the glow takes the capsule's shape at any height.
constexpr qreal kCapsule = 1e4;
} // namespace

// The text-size factor is read once here and kept, so a later change of the setting does not reach
// an existing button. The glow starts as an empty shadow and gets its real values from the
// `setTone` call at the end, which needs the label, layer and glow to exist already.
GradientButton::GradientButton(const QString& title, ButtonTone tone, qreal height, bool fullWidth, QWidget* parent)
    : Pressable(Kind::button, parent), m_tone(tone), m_height(height), m_fullWidth(fullWidth),
      m_textScale(Fonts::textScale()), m_label(new RollingText(this)), m_layer(LayerEffect::of(this)),
      m_glow(ShadowCaster::attach(this, kCapsule, Shadow{}))
{
    setHoverSpring(kHover);
    setTitle(title);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label is drawn by this widget's `paintEvent`, so each change it reports has to repaint
    // the button.
    connect(m_label, &RollingText::changed, this, qOverload<>(&QWidget::update));
    // Scale, glow and fading live in the layer and the shadow caster, not in `paintEvent`; they
    // must be handed over anew when the press state changes.
    connect(this, &Pressable::pressStateChanged, this, &GradientButton::refreshLayer);
    setTone(tone);
}

void GradientButton::setTitle(const QString& title)
{
    // `m_rolling` is read at this moment, so `setRolling` has to come before the title change it
    // should affect.
    m_label->setText(title, m_rolling);
    setText(title);
    // Each call replaces the tooltip, with the title or with nothing; a caller's own tooltip has
    // to be set afterwards.
    setToolTip(m_rolling ? title : QString());
    updateGeometry();
}

QString GradientButton::title() const
{
    return m_label->text();
}

void GradientButton::setSymbol(const QString& name)
{
    m_symbol = name;
    updateGeometry();
    update();
}

void GradientButton::setTone(ButtonTone tone)
{
    m_tone = tone;
    // What it does cannot be taken back lightly: the focus comes here only when the user brings it.
    if (tone == ButtonTone::destructive)
        FocusKeeper::keepAway(this);
    refreshLayer();
}

void GradientButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void GradientButton::setButtonHeight(qreal height)
{
    m_height = height;
    updateGeometry();
}

void GradientButton::setExtraInset(qreal inset)
{
    m_extraInset = inset;
    updateGeometry();
}

QFont GradientButton::labelFont() const
{
    return Fonts::system(13.5 * m_textScale, QFont::DemiBold);
}

// Width of symbol, gap and title at full size, before any shrinking; `sizeHint` builds on it.
qreal GradientButton::labelWidth() const
{
    const QFont f = labelFont();
    qreal w = QFontMetricsF(f).horizontalAdvance(m_label->text());
    if (!m_symbol.isEmpty())
        w += Symbols::side(13.5 * m_textScale) + kSymbolGap;
    return w;
}

QSize GradientButton::sizeHint() const
{
    // A label 80 wide asks for 80 + 2 * 18 = 116; an extra inset of 4 makes it 124.
    return QSize(int(std::ceil(labelWidth() + 2 * (kInset + m_extraInset))), int(std::ceil(m_height)));
}

QSize GradientButton::minimumSizeHint() const
{
    // Leaves 24 points for the label however long the title is: 60 wide without extra inset. A
    // full-width button can be squeezed this far by its layout, and `paintEvent` then shrinks the
    // text.
    return QSize(int(std::ceil(2 * (kInset + m_extraInset) + 24)), int(std::ceil(m_height)));
}

qreal GradientButton::currentScale() const
{
    const qreal hoverGrow = isEnabled() ? 1.03 : 1.0;
    // The press is applied over the hover, so a full press ends at 0.97 with or without the
    // pointer effect. Hovered and half pressed gives halfway between 1.03 and 0.97, which is 1.0.
    return lerp(lerp(1.0, hoverGrow, hoverAmount()), 0.97, pressAmount());
}

qreal GradientButton::glowOpacity() const
{
    if (!isEnabled() || ButtonTones::colors(m_tone).isEmpty())
        return 0;
    return lerp(0.32, 0.45, hoverAmount());
}

qreal GradientButton::glowBlur() const
{
    // Hovered and half pressed: halfway between 14 and 4, which is 9.
    return lerp(lerp(10, 14, hoverAmount()), 4, pressAmount());
}

qreal GradientButton::glossOpacity() const
{
    return lerp(0.26, 0.34, hoverAmount());
}

// Hands the state of tone, hover, press and enabling to the glow and the layer. The glow takes the
// gradient's last colour and moves closer as the button sinks: its offset is 5 at rest, 3.5 half
// pressed, 2 fully pressed. The repaint at the end is for the gloss, which `paintEvent` works out
// from the hover amount.
void GradientButton::refreshLayer()
{
    const QList<QColor> colors = ButtonTones::colors(m_tone);
    const QColor last = colors.isEmpty() ? QColor(Qt::transparent) : colors.last();
    Shadow glow{Palette::withOpacity(last, glowOpacity()), glowBlur(), QPointF(0, lerp(5, 2, pressAmount()))};
    m_glow->setShadow(glow);
    m_layer->setScale(currentScale());
    m_layer->setSaturation(isEnabled() ? 1 : 0.1);
    m_layer->setOpacity(isEnabled() ? 1 : 0.45);
    m_layer->setBrightness(-0.05 * pressAmount());
    update();
}

void GradientButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The capsule keeps its set height and is centred when the widget is taller: 36 in a widget of
    // 40 leaves 2 above and below.
    const QRectF r = QRectF(rect()).adjusted(0, (height() - m_height) / 2, 0, -(height() - m_height) / 2);
    const QPainterPath shape = Shapes::capsule(r);
    const QList<QColor> colors = ButtonTones::colors(m_tone);
    QLinearGradient fill(r.topLeft(), r.topRight());
    // Colours are spread evenly, three of them at 0, 0.5 and 1. A single one sits at 0, which
    // avoids dividing by zero.
    for (int i = 0; i < colors.size(); ++i)
        fill.setColorAt(colors.size() == 1 ? 0 : qreal(i) / (colors.size() - 1), colors[i]);
    p.fillPath(shape, colors.isEmpty() ? QBrush(Qt::transparent) : QBrush(fill));
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(glossOpacity())));
    gloss.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    p.fillPath(shape, gloss);
    Shapes::strokeCapsuleInside(p, r, QColor::fromRgbF(1, 1, 1, 0.28f), 0.6);

    const bool neutral = m_tone == ButtonTone::neutral;
    const QColor ink = neutral ? SystemColors::primary() : QColor(Qt::white);
    const qreal inset = kInset + m_extraInset;
    QRectF label = r.adjusted(inset, 0, -inset, 0);
    const qreal side = m_symbol.isEmpty() ? 0 : Symbols::side(13.5 * m_textScale);
    // At least 1, so a very narrow button never asks for text in a zero or negative width.
    const qreal textRoom = std::max<qreal>(1, label.width() - (m_symbol.isEmpty() ? 0 : side + kSymbolGap));
    const QFont font = Fonts::fitted(labelFont(), m_label->text(), textRoom, 0.8);
    if (!m_symbol.isEmpty()) {
        // The title counts with at most the room it has, so symbol and title stay centred
        // together. With the centre at 100, a side of 16 and a title 60 wide, the total is 82, the
        // symbol starts at 59 and the title at 81.
        const qreal textW = std::min(QFontMetricsF(font).horizontalAdvance(m_label->text()), textRoom);
        const qreal total = side + kSymbolGap + textW;
        const qreal x = label.center().x() - total / 2;
        Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), m_symbol, ink, Symbols::Weight::bold);
        label = QRectF(x + side + kSymbolGap, r.top(), textW + 1, r.height());
    }
    // A faint dark copy half a point lower, painted first so the real label covers it; the neutral
    // tone goes without.
    if (!neutral) {
        p.save();
        p.translate(0, 0.5);
        m_label->paint(p, label, font, QColor::fromRgbF(0, 0, 0, 0.12f), Qt::AlignHCenter, 0.8);
        p.restore();
    }
    m_label->paint(p, label, font, ink, Qt::AlignHCenter, 0.8);
}

void GradientButton::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    refreshLayer();
}

bool GradientButton::hitButton(const QPoint& pos) const
{
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos));
}

} // namespace tidora
