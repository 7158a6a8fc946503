#include "features/leftovers/OrphanCard.h"

#include "features/leftovers/OrphanRows.h"
#include "ui/RowTransitions.h"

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
    QSet<QString> wanted;
    for (const Orphan& orphan : orphans)
        wanted.insert(orphan.bundleID);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        RowTransitions::leave(it.value());
        it = m_rows.erase(it);
    }
    for (QWidget* row : std::as_const(m_rows))
        m_rowsLayout->removeWidget(row);
    for (const Orphan& orphan : orphans) {
        const bool open = expanded.contains(orphan.bundleID);
        QWidget* row = m_rows.value(orphan.bundleID);
        const bool added = !row;
        if (added) {
            row = makeRow(orphan, open);
            m_rows.insert(orphan.bundleID, row);
        } else if (auto* item = qobject_cast<OrphanFilesItem*>(row)) {
            item->update(orphan, open);
        } else {
            static_cast<OrphanDataRow*>(row)->update(orphan);
        }
        m_rowsLayout->addWidget(row);
        row->show();
        if (added && animate)
            RowTransitions::enter(row);
    }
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
