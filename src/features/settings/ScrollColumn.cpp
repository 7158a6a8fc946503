// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/ScrollColumn.h"

#include <QScrollArea>

namespace tidora::ScrollColumn {

QScrollArea* make(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    // The scroll area paints the widget it holds unless told otherwise.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The bar itself is the application style's: slim, quiet, without arrows.
    return scroll;
}

} // namespace tidora::ScrollColumn
