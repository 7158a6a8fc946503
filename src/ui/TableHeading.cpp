// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TableHeading.h"

#include "ui/Divider.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SystemColors.h"

#include <QBoxLayout>
#include <QLabel>

namespace tidora::TableHeading {

// Builds the top of a table in pieces: one function lays out the heading widget, one makes the
// fixed-width labels to put in it, and one stacks the heading above an empty layout for the rows.
QHBoxLayout* row(QWidget* heading)
{
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(12, 0, 12, 8);
    row->setSpacing(12);
    return row;
}

QLabel* cell(const QString& text, const QFont& font, int width, qreal minScale, Qt::Alignment align)
{
    // The font is fitted first and the text is then cut with that same font, so the cut is
    // measured at the size drawn.
    const QFont fitted = Fonts::fitted(font, text, width, minScale);
    QLabel* label = Labels::make(Fonts::elided(fitted, text, width), fitted, SystemColors::secondary());
    label->setFixedWidth(width);
    // Without an alignment given, the label keeps the one it was made with.
    if (align)
        label->setAlignment(align | Qt::AlignVCenter);
    label->setToolTip(text);
    return label;
}

QVBoxLayout* stack(QVBoxLayout* column, QWidget* heading)
{
    column->setSpacing(0);
    column->addWidget(heading);
    column->addWidget(new Divider);
    column->addSpacing(4);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addLayout(rows);
    return rows;
}

} // namespace tidora::TableHeading
