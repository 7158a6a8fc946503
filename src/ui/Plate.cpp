// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Plate.h"

#include "ui/Shapes.h"

#include <QPainter>

namespace tidora {

Plate::Plate(const QColor& fill, qreal radius, QWidget* parent) : QWidget(parent), m_fill(fill), m_radius(radius) {}

void Plate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Shapes::rounded(QRectF(rect()), m_radius), m_fill);
}

} // namespace tidora
