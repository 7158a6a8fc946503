#pragma once

#include "features/CategoryStore.h"
#include "features/leftovers/Orphan.h"

#include <QList>

namespace tidora {

/// The leftovers of removed applications, for the leftovers pane and the review. Main thread.
class OrphanStore : public CategoryStore {
    Q_OBJECT

public:
    explicit OrphanStore(QObject* parent = nullptr);

    const QList<Orphan>& items() const { return m_items; }
    void setItems(const QList<Orphan>& items);

    /// Removes the cleaned paths, and the paths below cleaned folders, from every orphan's files and
    /// kept data; an orphan left with neither goes. Applying the same set twice changes nothing more.
    void remove(const QSet<QString>& paths);

Q_SIGNALS:
    void itemsChanged();

private:
    QList<Orphan> m_items;
};

} // namespace tidora
