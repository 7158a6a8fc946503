// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

namespace tidora {

/// The colour families of the gradient buttons.
enum class ButtonTone { primary, destructive, warning, success, neutral };

namespace ButtonTones {
/// The gradient of a tone, leading to trailing.
QList<QColor> colors(ButtonTone tone);
} // namespace ButtonTones

} // namespace tidora
