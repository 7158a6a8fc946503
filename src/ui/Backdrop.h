// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

class QWidget;

namespace tidora {

/// What lies under a widget: its ancestors' own drawing and whatever they stack below the branch
/// that holds it, clipped to its rectangle, at its pixel ratio. A widget that animates over a still
/// background draws this picture first and is then opaque, so each of its frames repaints its own
/// rectangle alone and nothing beneath it. Main thread; not to be called while painting.
namespace Backdrop {
QPixmap of(QWidget* widget);
} // namespace Backdrop

} // namespace tidora
