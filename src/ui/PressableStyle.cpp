#include "ui/PressableStyle.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QAbstractButton>

namespace tidora {

PressableStyle* PressableStyle::apply(QAbstractButton* button, qreal scale)
{
    return new PressableStyle(button, scale);
}

PressableStyle::PressableStyle(QAbstractButton* button, qreal scale)
    : QObject(button), m_button(button), m_scale(scale), m_press(new AnimatedValue(0, this))
{
    connect(button, &QAbstractButton::pressed, this, [this] { m_press->animateTo(1, Motion::press()); });
    connect(button, &QAbstractButton::released, this, [this] { m_press->animateTo(0, Motion::press()); });
    connect(m_press, &AnimatedValue::changed, this, [this] { LayerEffect::of(m_button)->setScale(currentScale()); });
}

qreal PressableStyle::currentScale() const
{
    return 1 + (m_scale - 1) * m_press->value();
}

} // namespace tidora
