// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;

namespace tidora {

/// The system-symbol names the interface uses, drawn from the icon set packed in the resources
/// (the table is Symbols.tsv). A name without an icon draws a neutral dashed circle. Main thread.
namespace Symbols {
enum class Weight { regular, bold };

/// Whether `name` has an icon of its own.
bool has(const QString& name);
/// Every name with an icon.
QStringList names();
/// The square a symbol takes for a font of `points`.
qreal side(qreal points);
/// Heavy and semibold text takes the bold icons.
Weight weightFor(int fontWeight);

/// The symbol `name` in a square of `side` logical pixels at `dpr`, painted with `brush` (a colour
/// or a gradient spanning the square).
QImage image(const QString& name, qreal side, const QBrush& brush, qreal dpr, Weight weight = Weight::regular);
/// Paints the symbol centred in `box` (a square of the shorter side).
void paint(QPainter& p, const QRectF& box, const QString& name, const QBrush& brush, Weight weight = Weight::regular);
QIcon icon(const QString& name, const QColor& color, Weight weight = Weight::regular);
} // namespace Symbols

} // namespace tidora
