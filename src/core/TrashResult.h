#pragma once

#include <QMap>
#include <QString>

namespace tidora {

/// What a move to the Trash did, per item. Both maps are keyed by the cleaned path of the item as it
/// was passed in. An item may be in neither map; callers count that as a failure of their own.
struct TrashResult {
    QMap<QString, QString> moved;    ///< → the item's path in the Trash
    QMap<QString, QString> failures; ///< → the reason, in words for the user
    bool permissionDenied = false;   ///< access was refused for at least one item

    bool operator==(const TrashResult&) const = default;
};

} // namespace tidora
