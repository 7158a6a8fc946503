#pragma once

#include <QStringList>

class QWidget;

namespace tidora::test {

/// Every text `widget` and its visible children draw, in paint order, as the painter is handed it:
/// labels, buttons, fields and custom-painted text alike.
QStringList paintedText(QWidget* widget);

} // namespace tidora::test
