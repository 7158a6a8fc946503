// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PaintedBox.h"

#include <QPainter>

namespace tidora {

// Stores the given function and calls it on each repaint with an antialiased painter and the
// widget's full rectangle.
PaintedBox::PaintedBox(Painter painter, QWidget* parent) : QWidget(parent), m_painter(std::move(painter)) {}

void PaintedBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_painter(p, QRectF(rect()));
}

} // namespace tidora
