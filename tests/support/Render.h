// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace tidora::test {
/// Lays out and renders `widget` offscreen at its current size (device pixel ratio 2) into a PNG.
/// With TIDORA_CLIPPED set, also lists on standard output the texts the picture shows cut off.
bool renderToPng(QWidget* widget, const QString& path, qreal scale = 2.0);
} // namespace tidora::test
