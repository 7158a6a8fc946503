// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HeroCard.h"

#include "ui/Overlay.h"
#include "ui/Palette.h"
#include "ui/ShadowCaster.h"
#include "ui/Shapes.h"
#include "ui/SystemColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace tidora {

HeroCard::HeroCard(const QList<QColor>& tint, qreal padding, QWidget* content, QWidget* parent)
    : QWidget(parent), m_tint(tint), m_body(new QVBoxLayout(this))
{
    // Layout margins are whole numbers, so the padding is rounded: 20.5 becomes 21.
    const int p = int(std::lround(padding));
    m_body->setContentsMargins(p, p, p, p);
    m_body->setSpacing(0);
    // Both rims lie over the content: a light one catching the top edge, then a hairline.
    Overlay::over(this, [](QPainter& p, const QRectF& r) {
        QLinearGradient rim(r.topLeft(), r.bottomLeft());
        rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.22f));
        rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.04f));
        Shapes::strokeInside(p, r, kRadius, rim, 0.8);
        Shapes::strokeInside(p, r, kRadius, Palette::withOpacity(SystemColors::separator(), 0.35), 0.5);
    });
    ShadowCaster::attach(this, kRadius, Shadow{QColor::fromRgbF(0, 0, 0, 0.07f), 14, QPointF(0, 6)});
    // Without content the body stays empty and can be filled through `body()`.
    if (content)
        setContent(content);
}

// Empties the whole body, including widgets added through `body()`, before adding the new content.
// Pass a widget that is not already in the card, as those are scheduled for deletion.
void HeroCard::setContent(QWidget* content)
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        // Deleted later rather than at once, so old content may replace itself from its own signal
        // handler.
        if (item->widget())
            item->widget()->deleteLater();
        // `takeAt` hands the item over to the caller, and deleting it does not delete its widget.
        delete item;
    }
    m_body->addWidget(content);
}

void HeroCard::setTint(const QList<QColor>& tint)
{
    m_tint = tint;
    update();
}

QGradientStops HeroCard::washStops(const QList<QColor>& tint)
{
    QList<QColor> colors;
    for (const QColor& c : tint)
        colors << Palette::withOpacity(c, 0.09);
    colors << QColor(0, 0, 0, 0);
    QGradientStops stops;
    // Two tint colours and the clear end sit at 0, 0.5 and 1. An empty tint leaves just the clear
    // stop, placed at 0 to avoid dividing by zero.
    for (int i = 0; i < colors.size(); ++i)
        stops << QGradientStop(colors.size() == 1 ? 0.0 : qreal(i) / (colors.size() - 1), colors[i]);
    return stops;
}

void HeroCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath plate = Shapes::rounded(r, kRadius);
    p.fillPath(plate, SystemColors::background());
    // Without a tint the card is the plain background plate.
    if (!m_tint.isEmpty()) {
        QLinearGradient wash(r.topLeft(), r.bottomRight());
        wash.setStops(washStops(m_tint));
        p.fillPath(plate, wash);
    }
}

} // namespace tidora
