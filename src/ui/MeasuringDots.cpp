// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MeasuringDots.h"

#include "ui/ActivityIndicator.h"

#include <QHBoxLayout>

namespace tidora {

// Centres a mini activity indicator in a small box of fixed size, with no margins taking room from
// it.
MeasuringDots::MeasuringDots(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 12);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new ActivityIndicator(ActivityIndicator::Size::mini), 0, Qt::AlignCenter);
}

} // namespace tidora
