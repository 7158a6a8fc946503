#include "platform/Trash.h"

#include <QDir>

namespace tidora {

TrashBatch Trash::recycle(const QStringList& paths) const
{
    TrashBatch batch;
    for (const QString& p : paths) {
        const TrashMove m = put(p);
        if (m.ok())
            batch.moved.insert(QDir::cleanPath(p), m.path);
        else if (batch.error.isEmpty())
            batch.error = m.message;
    }
    return batch;
}

} // namespace tidora
