// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ItemIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Outcome of one move into or out of the Trash.
struct TrashMove {
    /// Why an item stayed, so callers can say it in words of their own.
    enum class Kind {
        none,          ///< it moved
        gone,          ///< nothing is at the path any more
        tooLong,       ///< the path is longer than the system can name
        changed,       ///< a folder on the way is now a link, or moved away while it was opened
        denied,        ///< the system refused access to the item or its folder
        noTrashFolder, ///< the volume's Trash folder cannot be made or used
        notUsersTrash, ///< the Trash folder belongs to another user, or other users can write in it
        holdsMount,    ///< the item is, or holds, the mount point of another volume
        inTrash,       ///< the item is a Trash folder or lies in one
        other,         ///< anything else; `message` says what
    };

    QString path;    ///< where the item is now; empty when it did not move
    int error = 0;   ///< errno-style reason when it did not move
    QString message; ///< the system's words for that reason
    Kind kind = Kind::none;
    /// File number of the item that moved, read through the handle it was moved from.
    std::optional<quint64> fileID;

    bool ok() const { return error == 0; }

    static TrashMove movedTo(QString path, std::optional<quint64> fileID = std::nullopt)
    {
        TrashMove m;
        m.path = std::move(path);
        m.fileID = fileID;
        return m;
    }
    static TrashMove refused(Kind kind, int error, QString message)
    {
        TrashMove m;
        m.error = error;
        m.message = std::move(message);
        m.kind = kind;
        return m;
    }
};

/// One item to move: its path, and for a clean-up what the path led to when the user reviewed it.
struct TrashItem {
    QString path;
    /// Absent: `path` was judged just now (Trash::put). Present: Trash::putReviewed.
    std::optional<ItemIdentity> reviewed;
};

/// The Trash: moving items in and putting them back. Only ever renames: never copies across volumes
/// and never deletes as a fallback; what cannot be renamed stays where it is. Any thread.
class Trash {
public:
    virtual ~Trash() = default;

    /// Moves the item itself (a link, never what it points to) into the Trash of its volume. `path`
    /// must be the path the safety guard judged (its folders' links already resolved): it is opened
    /// without following any link, so a folder on the way that has become a link is refused rather
    /// than followed, and the item is renamed from the folder handle that was opened.
    virtual TrashMove put(const QString& path) const = 0;
    /// Moves the item at `path` only while the path still leads to the item `reviewed` found: the way
    /// is walked again from "/" taking only the user's own and the system's links (another user's
    /// link is refused, never followed), and every folder and link on it and the item itself must be
    /// the very ones reviewed, else it stays (`changed`). The item is renamed from the folder handle
    /// that walk opened, and its record names where it really was (`reviewed.where`).
    virtual TrashMove putReviewed(const QString& path, const ItemIdentity& reviewed) const = 0;
    /// Renames a trashed item to `destination` without replacing anything there, then drops its
    /// record when the item lay in a Trash folder. Also moves items from anywhere else (a screenshot
    /// collection) back. The parent of `destination` must exist and is opened as `put` opens an
    /// item's folder: a folder on the way that is a link now is refused (`changed`), never followed.
    /// A Trash folder that is not the user's (another user's swapped in for it) gives nothing back
    /// (`notUsersTrash`).
    virtual TrashMove putBack(const QString& trashedPath, const QString& destination) const = 0;
    /// Every Trash folder of this user that exists: the home one first, then each volume's.
    virtual QStringList folders() const = 0;
    /// Moves each item in order, as `putReviewed` does when it was reviewed, else as `put` does; one
    /// outcome per item, in the same order.
    virtual QList<TrashMove> recycle(const QList<TrashItem>& items) const;
};

} // namespace tidora
