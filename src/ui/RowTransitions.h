// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tidora {

/// How list rows come, go and move (the row spring): a new row fades in while dropping into place
/// from above; a removed row slides 40 points to the right while fading out and then deletes itself;
/// a row that a new order put elsewhere glides to its place.
/// With motion off both are immediate. Main thread.
namespace RowTransitions {
void enter(QWidget* row);
/// Takes the row out of its parent's layout first, so the list closes up at once.
void leave(QWidget* row);
/// A row the layout has just moved by `dy` points glides there from where it was.
void move(QWidget* row, int dy);
} // namespace RowTransitions

} // namespace tidora
