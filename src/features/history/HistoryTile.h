// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/CardContainer.h"

#include <QColor>

class QLabel;

namespace tidora {

class RollingLabel;

/// One summary figure of the history pane: a label, the value in large bold type in the tile's
/// colour (digits roll when it changes) and a caption, on a card. Main thread.
class HistoryTile : public CardContainer {
    Q_OBJECT
public:
    /// `textScale` is the text-size factor the pane was built with.
    HistoryTile(const QString& label, const QColor& color, qreal textScale, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setCaption(const QString& caption);
    QString value() const;
    QString caption() const;

private:
    RollingLabel* m_value;
    QLabel* m_caption;
};

} // namespace tidora
