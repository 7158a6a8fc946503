// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

namespace tidora {

/// The application's own fixed colours: accents and the colour lists the buttons and banners draw
/// their gradients from. Immutable after first use, so any thread may read them.
namespace Palette {
const QColor& mint();
const QColor& amber();
const QColor& rose();
const QColor& tint();

const QList<QColor>& primary();
const QList<QColor>& destructive();
const QList<QColor>& warning();
const QList<QColor>& success();

/// `c` with its alpha multiplied by `opacity`.
QColor withOpacity(const QColor& c, qreal opacity);

/// The desktop asks for higher contrast: text and borders are drawn stronger (`SystemColors`). The
/// window builds its content anew when it changes. Any thread may read it.
bool highContrast();
void setHighContrast(bool on);
} // namespace Palette

} // namespace tidora
