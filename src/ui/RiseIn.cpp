// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RiseIn.h"

#include "ui/AnimatedValue.h"
#include "ui/LayerEffect.h"
#include "ui/Motion.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace tidora {

namespace {
constexpr qreal kRise = 10;
const Spring kEntrance{0.55, 0.85};
} // namespace

RiseIn* RiseIn::apply(QWidget* view, int index)
{
    if (auto* existing = view->findChild<RiseIn*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->m_index = index;
        return existing;
    }
    return new RiseIn(view, index);
}

int RiseIn::delayMs(int index)
{
    return 40 * std::clamp(index, 0, 10);
}

RiseIn::RiseIn(QWidget* view, int index)
    : QObject(view), m_view(view), m_index(index), m_shown(new AnimatedValue(0, this))
{
    connect(m_shown, &AnimatedValue::changed, this,
            [this](qreal v) { LayerEffect::of(m_view)->setEntrance(std::clamp<qreal>(v, 0, 1), kRise * (1 - v)); });
    connect(m_shown, &AnimatedValue::finished, this, [this] {
        if (auto* effect = qobject_cast<LayerEffect*>(m_view->graphicsEffect()))
            effect->setEntrance(1, 0);
    });
    view->installEventFilter(this);
    if (view->isVisible())
        play();
}

bool RiseIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Show && !m_played)
        play();
    return QObject::eventFilter(watched, event);
}

void RiseIn::play()
{
    m_played = true;
    if (!Motion::enabled())
        return;
    LayerEffect::of(m_view)->setEntrance(0, kRise);
    m_shown->animateTo(1, kEntrance, delayMs(m_index));
}

} // namespace tidora
