// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace tidora {

/// The trash-can drawing's shapes for a frame, laid out on a grid of 100 × 115 units (x unit = width
/// / 100, y unit = height / 115, origin top left). Pure functions of the frame; any thread.
namespace TrashCanGeometry {

/// The tapered body with rounded bottom corners, from y 34 to 111.
QPainterPath bodyPath(const QRectF& frame);
/// The three vertical ribs at x 38, 50 and 62, from y 46 to 98.
QList<QLineF> ribs(const QRectF& frame);
/// The lid plate, x 16 to 84 and y 22 to 31, corner radius 4.5 y units.
QPainterPath lidPlate(const QRectF& frame);
/// The handle above the lid, an open line (40,22) → (40,15) → (60,15) → (60,22).
QPainterPath handle(const QRectF& frame);
/// The point the lid tips about: 20 % of the width, 24 % of the height.
QPointF lidPivot(const QRectF& frame);
/// The fill before clipping to the body: the full width, 77 y units × `level` high, its bottom at
/// y 111. `level` is used as given.
QRectF fillRect(const QRectF& frame, qreal level);
/// Turns the lid plate and handle by `degrees` about the lid pivot (negative turns counter-clockwise
/// on screen).
QTransform lidTransform(const QRectF& frame, qreal degrees);
/// Angle of the lid in degrees when tipped open (negative: its right end lifts).
constexpr qreal openLidAngle = -12.0;

} // namespace TrashCanGeometry

} // namespace tidora
