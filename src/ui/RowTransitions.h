#pragma once

class QWidget;

namespace tidora {

/// How list rows come and go (the row spring): a new row fades in while dropping into place from
/// above; a removed row slides 40 points to the right while fading out and then deletes itself.
/// With motion off both are immediate. Main thread.
namespace RowTransitions {
void enter(QWidget* row);
/// Takes the row out of its parent's layout first, so the list closes up at once.
void leave(QWidget* row);
} // namespace RowTransitions

} // namespace tidora
