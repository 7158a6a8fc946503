// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash.h"

namespace tidora {

// Hands the items one by one to the virtual put or putReviewed; a refused item does not stop the
// rest.
QList<TrashMove> Trash::recycle(const QList<TrashItem>& items) const
{
    QList<TrashMove> moves;
    moves.reserve(items.size());
    for (const TrashItem& item : items)
        moves << (item.reviewed ? putReviewed(item.path, *item.reviewed) : put(item.path));
    return moves;
}

} // namespace tidora
