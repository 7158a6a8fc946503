#include "features/leftovers/OrphanStore.h"

namespace tidora {

namespace {
QList<CleanTarget> remaining(const QList<CleanTarget>& targets, const QSet<QString>& paths)
{
    QList<CleanTarget> left;
    for (const CleanTarget& t : targets)
        if (!CategoryStore::isCovered(t.url, paths))
            left << t;
    return left;
}
} // namespace

OrphanStore::OrphanStore(QObject* parent)
    : CategoryStore(parent)
{
}

void OrphanStore::setItems(const QList<Orphan>& items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void OrphanStore::remove(const QSet<QString>& paths)
{
    QList<Orphan> result;
    for (Orphan orphan : m_items) {
        orphan.files = remaining(orphan.files, paths);
        orphan.kept = remaining(orphan.kept, paths);
        if (!orphan.files.isEmpty() || !orphan.kept.isEmpty())
            result << orphan;
    }
    setItems(result);
}

} // namespace tidora
