// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace tidora::test {

/// An application icon as a bundle ships it (.icns, written through Qt's image plugin): a rounded
/// tile in `colour` with the white symbol `symbol` on it. Needs the GUI application object.
QByteArray appIcon(const QColor& colour, const QString& symbol);

} // namespace tidora::test
