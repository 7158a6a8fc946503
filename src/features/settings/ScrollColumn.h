// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class QWidget;

namespace tidora {

/// The vertical scroll view of the settings pane and the language sheet: no frame, no background
/// of its own, and a slim indicator in place of the platform's arrowed scroll bar. Main thread.
namespace ScrollColumn {
/// A scroll area holding `content`, which stretches to its width and scrolls vertically.
QScrollArea* make(QWidget* content);
} // namespace ScrollColumn

} // namespace tidora
