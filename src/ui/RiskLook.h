// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Risk.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

namespace tidora::Risks {

/// The grade's face: label and summary in the interface language (looked up on every call), its
/// symbol name, colour, and the two-colour fill that runs from the top of `rect` to its bottom and
/// ends in exactly the grade's colour.
QString label(Risk r);
QString summary(Risk r);
QString symbol(Risk r);
QColor color(Risk r);
QColor gradientTop(Risk r);
QLinearGradient gradient(Risk r, const QRectF& rect);

} // namespace tidora::Risks
