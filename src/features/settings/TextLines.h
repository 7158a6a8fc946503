// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tidora {

/// Small text helpers of the settings, access and language views. Main thread.
namespace TextLines {
/// A plain-text label that wraps to at most `lines` lines: it always gets the height its lines
/// need up to that, and anything further is cut off.
QLabel* clamped(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent = nullptr);
/// Gives a label made by `clamped` a new text, with the height its lines need in that text's script.
void setClampedText(QLabel* label, const QString& text);
/// A symbol followed by a text, both in `color`, in the system font of `points` (already scaled).
QWidget* symbolLabel(const QString& symbol, const QString& text, qreal points, QFont::Weight weight,
                     const QColor& color, QWidget* parent = nullptr);
} // namespace TextLines

} // namespace tidora
