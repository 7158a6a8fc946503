#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tidora {

/// Outcome of one move into or out of the Trash.
struct TrashMove {
    QString path;    ///< where the item is now; empty when it did not move
    int error = 0;   ///< errno-style reason when it did not move (EACCES/EPERM: access refused)
    QString message; ///< the system's words for that reason
    bool ok() const { return error == 0; }
};

/// Outcome of a batch: what moved, and the words of the first failure if any.
struct TrashBatch {
    QMap<QString, QString> moved; ///< cleaned path given → path in the Trash
    QString error;
};

/// The Trash: moving items in and putting them back. Only ever renames: never copies across volumes
/// and never deletes as a fallback; what cannot be renamed stays where it is. Any thread.
class Trash {
public:
    virtual ~Trash() = default;

    /// Moves the item itself (a link, never what it points to) into the Trash of its volume.
    virtual TrashMove put(const QString& path) const = 0;
    /// Renames a trashed item to `destination` without replacing anything there, then drops its
    /// record when the item lay in a Trash folder. Also moves items from anywhere else (a screenshot
    /// collection) back. The parent of `destination` must exist.
    virtual TrashMove putBack(const QString& trashedPath, const QString& destination) const = 0;
    /// Every Trash folder of this user that exists: the home one first, then each volume's.
    virtual QStringList folders() const = 0;
    /// Moves each item in order as `put` does; what fails stays where it is, without a reason.
    virtual TrashBatch recycle(const QStringList& paths) const;
};

} // namespace tidora
