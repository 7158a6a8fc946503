// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Divider.h"

#include "ui/SystemColors.h"

#include <QPainter>

namespace tidora {

// Paints a translucent strip 0.5 thick along the top or left edge of a widget fixed at 1 across
// and expanding lengthwise; the orientation given at construction decides both.
Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Chosen at each paint, so a repaint after a theme change is enough to switch colour.
    const QColor c = SystemColors::isDark() ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 28);
    if (m_orientation == Qt::Horizontal)
        p.fillRect(QRectF(0, 0, width(), 0.5), c);
    else
        p.fillRect(QRectF(0, 0, 0.5, height()), c);
}

} // namespace tidora
