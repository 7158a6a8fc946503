// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScanningView.h"

#include "ui/ActivityIndicator.h"
#include "ui/Fonts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

// Stacks a spinner above the text label supplied by BusyNote, with a stretch at either end of the
// column to keep the pair vertically centred. The label is added to this layout here, after the
// base constructor has run.
ScanningView::ScanningView(const QString& text, QWidget* parent) : BusyNote(text, Fonts::body(), 250, parent)
{
    setMinimumHeight(240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(new ActivityIndicator(ActivityIndicator::Size::large), 0, Qt::AlignHCenter);
    textLabel()->setAlignment(Qt::AlignCenter);
    column->addWidget(textLabel(), 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace tidora
