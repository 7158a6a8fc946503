#include "ui/CardContainer.h"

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
        Shapes::strokeInside(p, r, kRadius, Palette::withOpacity(SystemColors::separator(), 0.6), kBorder);
    });
    // A sibling draws the shadow, so a long list inside the card is never redrawn through a layer.
    ShadowCaster::attach(this, kRadius, Shadow{QColor::fromRgbF(0, 0, 0, 0.04f), 3, QPointF(0, 1)});
    if (content)
        setContent(content);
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
