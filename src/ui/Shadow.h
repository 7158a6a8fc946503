// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace tidora {

/// A soft shadow under a rounded rectangle or capsule, the way the desktop draws view shadows:
/// `blur` is the shadow radius (Gaussian of sigma blur / 2). Blurred masks are cached by shape.
struct Shadow {
    QColor color;
    qreal blur = 0;
    QPointF offset;

    bool isVisible() const { return color.alpha() > 0; }
    /// How far the shadow reaches past its shape on each side.
    qreal reach() const { return blur * 1.5 + std::max(std::abs(offset.x()), std::abs(offset.y())); }

    /// Paints the shadow of the rounded rectangle `rect` (corner `radius`; a radius of half the
    /// shorter side or more makes a capsule).
    void paint(QPainter& p, const QRectF& rect, qreal radius) const;
};

} // namespace tidora
