// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>

class QPainter;
class QPointF;
class QTextItem;
class QWidget;

namespace tidora::test {

/// Every text `widget` and its visible children draw, in paint order, as the painter is handed it:
/// labels, buttons, fields and custom-painted text alike.
QStringList paintedText(QWidget* widget);

/// Called for each text item with where it starts and the painter drawing it (its device is the
/// widget being drawn).
using TextVisitor = std::function<void(const QPointF& at, const QTextItem& item, QPainter* painter)>;
/// Renders `widget` and its visible children onto a device that draws nothing, handing every text
/// item to `visit`.
void visitText(QWidget* widget, const TextVisitor& visit);

} // namespace tidora::test
