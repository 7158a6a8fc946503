// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tidora {

/// The shapes the interface is drawn with: rounded rectangles with continuous (squircle-like)
/// corners, capsules, and strokes that stay inside their shape.
namespace Shapes {
/// A rounded rectangle whose corners blend smoothly into the sides. A radius too large for the
/// rectangle falls back to circular corners of at most half the shorter side.
QPainterPath rounded(const QRectF& rect, qreal radius);
QPainterPath capsule(const QRectF& rect);
/// Strokes the rounded rectangle inside its edge: the path is inset by half the line width, so
/// the stroke never reaches past `rect`.
void strokeInside(QPainter& p, const QRectF& rect, qreal radius, const QBrush& brush, qreal width);
void strokeCapsuleInside(QPainter& p, const QRectF& rect, const QBrush& brush, qreal width);
} // namespace Shapes

} // namespace tidora
