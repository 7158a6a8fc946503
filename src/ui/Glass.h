// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainter;
class QPainterPath;

namespace tidora {

/// The stand-in for the desktop's glass material: a frosted, nearly opaque light fill (what lies
/// beneath shows only as a faint shade, never as readable text) with a faint sheen at the top and a
/// hairline edge. `interactive` brightens it while the pointer is over a control.
namespace Glass {
void paint(QPainter& p, const QPainterPath& shape, bool interactive = false);
} // namespace Glass

} // namespace tidora
