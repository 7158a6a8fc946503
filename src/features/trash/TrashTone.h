// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

namespace tidora {

/// The colour lists the Trash-can drawing fills with, drawn bottom (first) to top (last).
namespace TrashTone {
/// The brand gradient: the usual look.
const QList<QColor>& violet();
/// Amber to rose: a Trash worth emptying, and the empty-Trash confirmation.
const QList<QColor>& amber();
} // namespace TrashTone

} // namespace tidora
