// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToolbarSlot.h"

#include <QHBoxLayout>

namespace tidora {

// Hosts one lent control at a time and is visible only while it has one. lend adopts the control,
// clears the former one out of the row and shows the new one; takeBack clears and hides the slot.
// Cleared controls stay hidden children of the slot, ready to be lent again.
ToolbarSlot::ToolbarSlot(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    hide();
}

void ToolbarSlot::adopt(QWidget* item)
{
    if (item->parentWidget() == this)
        return;
    // Never handed back by reparenting: its pane may be on its way out when it takes it back.
    if (QWidget* owner = item->parentWidget())
        connect(owner, &QObject::destroyed, item, [item] { delete item; });
    // Connected once per adoption. The pointer is only compared, since the control is already
    // being destroyed when this runs.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == m_item) {
            m_item = nullptr;
            hide();
            Q_EMIT itemChanged();
        }
    });
    item->setParent(this);
    item->hide();
}

void ToolbarSlot::lend(QWidget* item)
{
    if (!item || item == m_item)
        return;
    adopt(item);
    clear();
    m_item = item;
    m_row->addWidget(item);
    item->show();
    show();
    Q_EMIT itemChanged();
}

void ToolbarSlot::takeBack(QWidget* item)
{
    if (!item || item != m_item)
        return;
    clear();
    hide();
    Q_EMIT itemChanged();
}

void ToolbarSlot::clear()
{
    if (!m_item)
        return;
    m_row->removeWidget(m_item);
    m_item->hide();
    m_item = nullptr;
}

QSize ToolbarSlot::sizeHint() const
{
    return m_item ? m_item->sizeHint() : QSize(0, 0);
}

} // namespace tidora
