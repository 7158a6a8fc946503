// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BusyTag.h"

#include "ui/ActivityIndicator.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tidora {

// Sets a mini spinner and the label built by the base class in one row without margins, both
// centred vertically. The layout belongs to this widget, so it makes both its children.
BusyTag::BusyTag(const QString& text, QWidget* parent)
    : BusyNote(text, Fonts::system(12.5 * Fonts::textScale(), QFont::Medium), 200, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new ActivityIndicator(ActivityIndicator::Size::mini), 0, Qt::AlignVCenter);
    row->addWidget(textLabel(), 0, Qt::AlignVCenter);
}

} // namespace tidora
