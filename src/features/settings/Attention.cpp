// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/Attention.h"

#include "features/settings/PingRing.h"
#include "ui/AnimatedValue.h"
#include "ui/BreathingGlow.h"

#include <QWidget>

namespace tidora {

namespace {
const char* const kProperty = "tidoraAttention";
}

Attention* Attention::apply(QWidget* control, bool on)
{
    Attention* attention = of(control);
    if (!attention)
        attention = new Attention(control);
    attention->setOn(on);
    return attention;
}

Attention* Attention::of(const QWidget* control)
{
    return control->property(kProperty).value<Attention*>();
}

Attention::Attention(QWidget* control) : QObject(control), m_control(control), m_shown(new AnimatedValue(0, this))
{
    control->setProperty(kProperty, QVariant::fromValue(this));
    connect(m_shown, &AnimatedValue::changed, this, [this](qreal v) {
        if (m_glow)
            m_glow->setFade(v);
    });
    connect(m_shown, &AnimatedValue::finished, this, [this] {
        if (!m_on && m_glow)
            m_glow->deleteLater();
    });
}

Attention::~Attention()
{
    delete m_ring;
}

BreathingGlow* Attention::glow() const
{
    return m_glow;
}

PingRing* Attention::ring() const
{
    return m_ring;
}

qreal Attention::glowOpacity() const
{
    return m_glow ? m_shown->value() : 0;
}

void Attention::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        if (!m_glow) {
            m_glow = BreathingGlow::over(m_control);
            m_glow->setFade(m_shown->value());
        }
        m_ring = new PingRing(m_control);
        m_shown->animateTo(1, Spring{0.4, 1.0});
    } else {
        // The ring has no fade of its own: it is taken away at once.
        delete m_ring;
        m_shown->animateTo(0, Spring{0.4, 1.0});
    }
}

} // namespace tidora
