// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RowScroll.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace tidora {

QScrollArea* RowScroll::make(int spacing, QVBoxLayout** rows)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    *rows = new QVBoxLayout;
    (*rows)->setContentsMargins(0, 0, 0, 0);
    (*rows)->setSpacing(spacing);
    column->addLayout(*rows);
    column->addStretch(1);
    scroll->setWidget(page);
    // Set again: the scroll area fills its page with the window colour otherwise.
    page->setAutoFillBackground(false);
    return scroll;
}

} // namespace tidora
