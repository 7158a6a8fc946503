// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChoosableRow.h"

#include "ui/SelectBox.h"

#include <QBoxLayout>

namespace tidora {

ChoosableRow::ChoosableRow(const QString& path, bool selected, bool disabled, QWidget* parent)
    : RowContainer(nullptr, selected, parent), m_path(path), m_box(new SelectBox(selected, false, disabled))
{
    // Space ticks the row from its list; the box is no stop of its own for the Tab key.
    m_box->setFocusPolicy(Qt::NoFocus);
    connect(m_box, &SelectBox::clicked, this, [this] { Q_EMIT toggled(m_path); });
}

QHBoxLayout* ChoosableRow::lineWithBox(QWidget* content)
{
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(m_box, 0, Qt::AlignVCenter);
    return line;
}

void ChoosableRow::setChoosable(bool choosable, const QString& why)
{
    m_box->setVisible(choosable);
    setWhyUnchoosable(choosable ? QString() : why);
}

void ChoosableRow::showChoice(bool selected)
{
    setSelected(selected);
    m_box->setState(selected, false);
}

} // namespace tidora
