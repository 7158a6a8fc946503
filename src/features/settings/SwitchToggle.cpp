// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SwitchToggle.h"

#include "ui/AnimatedValue.h"
#include "ui/Palette.h"
#include "ui/Shadow.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>

namespace tidora {

// Draws a switch whose knob and fill both follow one animated value, 0 for off and 1 for on. A
// change of the checked state springs that value to its new end and each reported step repaints.
// The starting state is set before `toggled` is connected, so a new switch does not slide.
SwitchToggle::SwitchToggle(bool on, QWidget* parent)
    : Pressable(Kind::toggle, parent), m_knob(new AnimatedValue(on ? 1 : 0, this))
{
    setCheckable(true);
    setChecked(on);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    connect(m_knob, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        m_knob->animateTo(checked ? 1 : 0, Spring{0.35, 0.75});
    });
}

void SwitchToggle::setInteractive(bool interactive)
{
    // The widget stays enabled, so a switch shown only as a picture keeps its full colour;
    // disabling it would fade the fill.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

qreal SwitchToggle::knobPosition() const
{
    return m_knob->value();
}

QSize SwitchToggle::sizeHint() const
{
    return QSize(int(kWidth), int(kHeight));
}

bool SwitchToggle::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void SwitchToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, kWidth, kHeight);
    // A spring may overshoot, but the colour blend needs 0 to 1. The knob below uses the raw value
    // and can still swing past its end.
    const qreal t = std::clamp(m_knob->value(), 0.0, 1.0);
    // The fill blends with the knob's travel, so the colour change rides along with the slide.
    const QColor off = Palette::withOpacity(SystemColors::secondary(), 0.35);
    const QColor on = SystemColors::accent();
    QColor fill;
    fill.setRgbF(
        off.redF() + (on.redF() - off.redF()) * float(t), off.greenF() + (on.greenF() - off.greenF()) * float(t),
        off.blueF() + (on.blueF() - off.blueF()) * float(t), off.alphaF() + (on.alphaF() - off.alphaF()) * float(t));
    if (!isEnabled())
        fill = Palette::withOpacity(fill, 0.5);
    p.fillPath(Shapes::capsule(track), fill);

    // The pad is (22 - 18) / 2 = 2, so x runs from 2 to 2 + (38 - 18 - 4) = 18, which leaves 2 on
    // the far side as well.
    const qreal pad = (kHeight - kKnob) / 2;
    const qreal x = pad + (kWidth - kKnob - 2 * pad) * m_knob->value();
    const QRectF knob(x, pad, kKnob, kKnob);
    Shadow{QColor::fromRgbF(0, 0, 0, 0.33f), 1, {}}.paint(p, knob, kKnob / 2);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(knob);
}

} // namespace tidora
