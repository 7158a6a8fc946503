// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>

namespace tidora {

/// What a move to the Trash did, per item. Every map is keyed by the cleaned path of the item as it
/// was passed in. An item may be in neither `moved` nor `failures`; callers count that as a failure
/// of their own.
struct TrashResult {
    QMap<QString, QString> moved;    ///< → the item's path in the Trash
    QMap<QString, quint64> fileIDs;  ///< → the moved item's file number, read before it moved
    QMap<QString, QString> failures; ///< → the reason, in words for the user
    /// Access was refused where a permission the user can grant would help; never on Linux.
    bool permissionDenied = false;

    bool operator==(const TrashResult&) const = default;
};

} // namespace tidora
