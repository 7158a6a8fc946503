// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tidora {

/// The furniture of the settings pane: titled section cards and rows with a trailing control.
/// Main thread.
namespace SettingsParts {
struct Row {
    QWidget* widget;
    QLabel* title;
    /// Hidden while the subtitle is empty.
    QLabel* subtitle;
};

/// A row: title and subtitle on the left, at least 20 points of space, `control` on the right.
/// The subtitle may carry **bold** runs; the rest of it is shown as typed.
Row row(const QString& title, const QString& subtitle, QWidget* control, qreal scale);
void setSubtitle(QLabel* subtitle, const QString& text);
/// A card titled with `title` and `symbol` holding `content`, rising in at `index`.
QWidget* section(const QString& title, const QString& symbol, int index, QWidget* content);
} // namespace SettingsParts

} // namespace tidora
