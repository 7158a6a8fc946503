#include "platform/Trash.h"

namespace tidora {

QList<TrashMove> Trash::recycle(const QStringList& paths) const
{
    QList<TrashMove> moves;
    moves.reserve(paths.size());
    for (const QString& p : paths)
        moves << put(p);
    return moves;
}

} // namespace tidora
