// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GlassButton.h"

#include "ui/Fonts.h"
#include "ui/Glass.h"
#include "ui/LayerEffect.h"
#include "ui/RefreshLabel.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/SystemColors.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace tidora {

namespace {
constexpr int kHeight = 28;
// Kept free on each side of the content. `sizeHint` adds it twice and `resizeEvent` insets the
// label view by the same amount, so the two must change together.
constexpr qreal kPadX = 12;
constexpr qreal kGap = 5;
} // namespace

GlassButton::GlassButton(const QString& title, const QString& symbol, QWidget* parent)
    : Pressable(Kind::button, parent), m_symbol(symbol)
{
    setText(title);
    setUp();
}

GlassButton::GlassButton(QWidget* label, QWidget* parent) : Pressable(Kind::button, parent), m_label(label)
{
    label->setParent(this);
    // Mouse events pass through the label view to the button, so a press on the label counts as a
    // press on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setUp();
    nameFromLabel();
}

void GlassButton::nameFromLabel()
{
    // A button without a title of its own is read out as what its label view shows.
    QString name;
    if (auto* refresh = qobject_cast<RefreshLabel*>(m_label))
        name = refresh->shownText();
    else if (auto* text = m_label ? m_label->findChild<QLabel*>() : nullptr)
        name = text->text();
    // A symbol alone is read out as its tooltip.
    setAccessibleName(name.isEmpty() ? toolTip() : name);
}

void GlassButton::setUp()
{
    setFont(Fonts::body());
    QPalette pal = palette();
    // A child widget inherits font and palette, which is how a label view gets the button's look;
    // `paintEvent` reads ButtonText for a title and symbol drawn here.
    pal.setColor(QPalette::WindowText, SystemColors::primary());
    pal.setColor(QPalette::ButtonText, SystemColors::primary());
    setPalette(pal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setHoverSpring(Spring{0.3, 1.0});
    setPressScale(0.97);
}

void GlassButton::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
    update();
}

void GlassButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize GlassButton::sizeHint() const
{
    // A label view sets the width by its own hint. Otherwise the title is measured: 40.2 wide
    // without a symbol gives 40.2 + 24 = 64.2, rounded up to 65 so nothing is cut. The gap counts
    // only when symbol and title are both there.
    if (m_label)
        return QSize(int(std::ceil(m_label->sizeHint().width() + 2 * kPadX)), kHeight);
    const QFontMetricsF fm(font());
    qreal w = fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        w += Symbols::side(13) + (text().isEmpty() ? 0 : kGap);
    return QSize(int(std::ceil(w + 2 * kPadX)), kHeight);
}

QSize GlassButton::minimumSizeHint() const
{
    return sizeHint();
}

bool GlassButton::event(QEvent* event)
{
    // The label view asked for another size (its text changed): the layout gives the button one.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::ToolTipChange) && m_label) {
        updateGeometry();
        nameFromLabel();
    }
    // The base class still gets the event; the code above only reacts to it.
    return Pressable::event(event);
}

void GlassButton::resizeEvent(QResizeEvent* event)
{
    Pressable::resizeEvent(event);
    // No layout manages the label view, so it is placed by hand at each resize.
    if (m_label)
        m_label->setGeometry(rect().adjusted(int(kPadX), 0, -int(kPadX), 0));
}

void GlassButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Glass draws its hairline half a point past the shape; this inset keeps that edge inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The hover amount moves gradually but the glass knows only two states, so it switches
    // halfway.
    Glass::paint(p, Shapes::capsule(r), hoverAmount() > 0.5);
    // Set after the glass is painted, so only the symbol and title fade. A label view paints
    // itself and is faded in `changeEvent`.
    if (!isEnabled())
        p.setOpacity(0.45);
    if (m_label)
        return;
    const QColor ink = palette().color(QPalette::ButtonText);
    const QFontMetricsF fm(font());
    const qreal side = m_symbol.isEmpty() ? 0 : Symbols::side(13);
    const qreal total = fm.horizontalAdvance(text()) + side + (side > 0 && !text().isEmpty() ? kGap : 0);
    // Symbol, gap and title are centred as one group: with the centre at 50, a side of 16 and a
    // title 40 wide, the total is 61, the symbol starts at 19.5 and the title at 40.5.
    qreal x = r.center().x() - total / 2;
    if (side > 0) {
        Symbols::paint(p, QRectF(x, r.center().y() - side / 2, side, side), m_symbol, ink);
        x += side + kGap;
    }
    p.setFont(font());
    p.setPen(ink);
    // `drawText` takes the baseline, not the top: with the centre at 14, ascent 11 and descent 3,
    // it lies at 14 - 7 + 11 = 18.
    p.drawText(QPointF(x, r.center().y() - (fm.ascent() + fm.descent()) / 2 + fm.ascent()), text());
}

void GlassButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && m_label)
        LayerEffect::of(m_label)->setOpacity(isEnabled() ? 1 : 0.45);
    Pressable::changeEvent(event);
}

bool GlassButton::hitButton(const QPoint& pos) const
{
    // The corners outside the round ends do not take clicks.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos));
}

} // namespace tidora
