// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;
class QWidget;

namespace tidora {

class SymbolView;

/// Building blocks of the access guide's steps. Main thread.
namespace AccessGuideParts {
/// Tidora's own icon at `side` points: the application's window icon, or a drawn stand-in when the
/// application has none.
QPixmap appIcon(qreal side, qreal dpr);
void paintAppIcon(QPainter& p, const QRectF& box);
/// One numbered step: a gradient number badge beside the step's text and `content` (if any) below it.
QWidget* step(int number, const QString& text, QWidget* content, qreal scale);
/// `symbol` pulsing its opacity over and over (still while motion is off).
void pulse(SymbolView* symbol);
} // namespace AccessGuideParts

} // namespace tidora
