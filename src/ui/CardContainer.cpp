// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CardContainer.h"

#include "ui/FocusRing.h"
#include "ui/Overlay.h"
#include "ui/Palette.h"
#include "ui/ShadowCaster.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace tidora {

CardContainer::CardContainer(qreal padding, QWidget* content, QWidget* parent)
    : QWidget(parent), m_padding(padding), m_body(new QVBoxLayout(this))
{
    const int p = int(std::lround(padding));
    m_body->setContentsMargins(p, p, p, p);
    m_body->setSpacing(0);
    // The hairline lies over the content, as a border does.
    Overlay::over(this, [](QPainter& p, const QRectF& r) {
        Shapes::strokeInside(p, borderSpan(r, p.hasClipping() ? p.clipBoundingRect() : r), kRadius,
                             Palette::withOpacity(SystemColors::separator(), 0.6), kBorder);
    });
    // A sibling draws the shadow, so a long list inside the card is never redrawn through a layer.
    ShadowCaster::attach(this, kRadius, Shadow{QColor::fromRgbF(0, 0, 0, 0.04f), 3, QPointF(0, 1)});
    // A card that takes the focus (a list) is ringed in its own shape, not as a capsule.
    FocusRing::setRadius(this, kRadius);
    if (content)
        setContent(content);
}

QRectF CardContainer::borderSpan(const QRectF& card, const QRectF& exposed)
{
    // Stroking the outline of a tall card costs with its height, however little of it shows. A
    // shorter outline whose corners lie beyond the exposed part (by more than a corner reaches)
    // draws the same pixels there: only the straight sides cross it.
    const qreal reach = 2 * kRadius + 2;
    QRectF span = card;
    if (exposed.top() - reach > card.top())
        span.setTop(exposed.top() - reach);
    if (exposed.bottom() + reach < card.bottom())
        span.setBottom(exposed.bottom() + reach);
    const bool clearOfSides = exposed.left() >= card.left() + 1 && exposed.right() <= card.right() - 1;
    const bool clearOfEnds = span.top() > card.top() && span.bottom() < card.bottom();
    return clearOfSides && clearOfEnds ? QRectF() : span;
}

void CardContainer::setContent(QWidget* content)
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_body->addWidget(content);
}

void CardContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(Shapes::rounded(r, kRadius), SystemColors::background());
}

} // namespace tidora
