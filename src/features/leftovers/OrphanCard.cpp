// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/leftovers/OrphanCard.h"

#include "features/leftovers/OrphanRows.h"
#include "ui/KeyedRows.h"

#include <QBoxLayout>

namespace tidora {

OrphanCard::OrphanCard(Kind kind, QWidget* parent) : CardContainer(8, nullptr, parent), m_kind(kind)
{
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    body()->addLayout(m_rowsLayout);
}

QWidget* OrphanCard::makeRow(const Orphan& orphan, bool expanded)
{
    if (m_kind == Kind::data) {
        auto* row = new OrphanDataRow(orphan);
        connect(row, &OrphanDataRow::toggled, this, &OrphanCard::toggled);
        return row;
    }
    auto* item = new OrphanFilesItem(orphan, expanded);
    connect(item, &OrphanFilesItem::toggled, this, &OrphanCard::toggled);
    connect(item, &OrphanFilesItem::expandToggled, this, &OrphanCard::expandToggled);
    return item;
}

void OrphanCard::setOrphans(const QList<Orphan>& orphans, const QSet<QString>& expanded, bool animate)
{
    KeyedRows::apply(
        m_rows, m_rowsLayout, orphans, [](const Orphan& o) { return o.bundleID; },
        [&](const Orphan& o) { return makeRow(o, expanded.contains(o.bundleID)); },
        [&](QWidget* row, const Orphan& o) {
            if (auto* item = qobject_cast<OrphanFilesItem*>(row))
                item->update(o, expanded.contains(o.bundleID));
            else
                static_cast<OrphanDataRow*>(row)->update(o);
        },
        animate);
}

QList<QWidget*> OrphanCard::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* row = m_rowsLayout->itemAt(i)->widget())
            out << row;
    return out;
}

} // namespace tidora
