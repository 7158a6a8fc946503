// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RowHoverOpacity.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/RowContainer.h"

#include <QWidget>

namespace tidora {

// Fades a widget by feeding an animated value into its LayerEffect. The value must exist and be
// connected before RowContainer::observe is called, because observe reports the current state at
// once and the callback sets the value.
RowHoverOpacity* RowHoverOpacity::apply(QWidget* content, bool visibleWhenHovered)
{
    return new RowHoverOpacity(content, visibleWhenHovered);
}

RowHoverOpacity::RowHoverOpacity(QWidget* content, bool visibleWhenHovered)
    : QObject(content), m_content(content), m_visibleWhenHovered(visibleWhenHovered),
      m_opacity(new AnimatedValue(visibleWhenHovered ? 0 : 1, this))
{
    connect(m_opacity, &AnimatedValue::changed, this,
            [this](qreal v) { LayerEffect::of(m_content)->setOpacity(std::clamp<qreal>(v, 0, 1)); });
    LayerEffect::of(content)->setOpacity(m_opacity->value());
    RowContainer::observe(content, [this](bool hovered, bool animated) {
        // Equal flags mean shown: with m_visibleWhenHovered false, an unhovered row compares false
        // with false and gets 1, a hovered one gets 0.
        const qreal target = hovered == m_visibleWhenHovered ? 1 : 0;
        if (animated)
            m_opacity->animateTo(target, 150, QEasingCurve::OutCubic);
        else
            m_opacity->set(target);
    });
}

qreal RowHoverOpacity::opacity() const
{
    return m_opacity->value();
}

} // namespace tidora
