// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

class QFont;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace tidora {

/// What the panes' tables share above their rows: a heading row (12 points beside, 8 below, 12
/// between cells) of secondary labels, a hairline and 4 points, then the rows. Main thread.
namespace TableHeading {

/// The heading row's layout, set on `heading`.
QHBoxLayout* row(QWidget* heading);
/// A heading cell `width` wide in the secondary colour whose one line shrinks to `minScale` of its
/// size before it is cut; the whole text is its tooltip. `align` (with vertical centring) when given.
QLabel* cell(const QString& text, const QFont& font, int width, qreal minScale, Qt::Alignment align = {});
/// Stacks `heading`, the hairline and the gap in `column` (no spacing of its own) and returns the
/// layout the rows go in.
QVBoxLayout* stack(QVBoxLayout* column, QWidget* heading);

} // namespace TableHeading

} // namespace tidora
