// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QColor;
class QPainter;
class QRectF;

namespace tidora::PaintCache {

/// Draws what `paint` draws inside `rect` from a picture kept under `key`, drawn once per key, size
/// and place within the pixel. `key` must name everything the drawing depends on (colours, state);
/// `paint` gets a fresh painter with `p`'s render hints and must draw only inside `rect`.
///
/// Why: Qt 6.4's raster engine hands every larger fill and stroke to a pool thread and waits for
/// it, so a card's outline or a rounded plate costs a trip through the scheduler each time it is
/// painted; a copied picture costs none. Falls back to drawing straight for a rotated or sheared
/// painter. Main thread.
void draw(QPainter& p, const QRectF& rect, const QString& key, const std::function<void(QPainter&)>& paint);

/// While one lives, every drawing is drawn straight: for a view whose every frame differs during an
/// animation, where a kept picture of each frame would cost more than drawing it.
class Straight {
public:
    Straight();
    ~Straight();
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;
};

/// How many pictures have been drawn for keeping so far.
int picturesDrawn();

/// Key parts: a floating value, exact to 1/1000; a colour, exact.
QString number(double value);
QString colour(const QColor& colour);

} // namespace tidora::PaintCache
