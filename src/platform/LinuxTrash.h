// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Mounts.h"
#include "platform/Trash.h"

#include <QByteArray>
#include <optional>
#include <sys/stat.h>

namespace tidora {

/// The freedesktop.org Trash (specification 1.0). Items on the volume of $XDG_DATA_HOME go to
/// $XDG_DATA_HOME/Trash with an absolute Path= (only while that folder, where its links lead, and its
/// files and info folders are the user's alone, else they stay); items on another volume go to its top
/// folder's .Trash/$uid (only when .Trash is a sticky folder and not a link) or else .Trash-$uid, with
/// Path= relative to that top folder. Each Trash folder is judged through the handle it was opened as
/// (reached through no link but the user's or the system's), and its files and info folders are
/// opened from that handle without following links, judged the same, and used through their handles:
/// a Trash another user swaps in by name after the look receives nothing. The item's folder is opened
/// one step at a time without following links and the item is renamed from that handle, so a folder
/// swapped for a link after the guard looked cannot redirect the move; putting back opens the
/// destination's folder the same way, and the Trash's folders by handle as a move in does. The
/// .trashinfo is written whole under a temporary name first and then takes a free name without
/// replacing anything (as O_EXCL would), so two programs trashing at once never share a name and a
/// record is never seen half-written; then the item is renamed in without replacing anything. A
/// failed rename removes the .trashinfo again. A folder holding another volume's mount point is
/// refused. Stateless; any thread.
/// A reviewed item is reached again through the user's own links only and moved only when it is
/// still the item reviewed; its record names the place it really was, links resolved.
class LinuxTrash : public Trash {
public:
    static const LinuxTrash& instance();

    /// The name of a record being written, in the Trash's info folder: hidden, and not ending in
    /// ".trashinfo", so no tool takes it for a record.
    static constexpr const char* kRecordTempPrefix = ".tidora-";
    static constexpr const char* kRecordTempSuffix = ".trashinfo-part";

    TrashMove put(const QString& path) const override;
    TrashMove putReviewed(const QString& path, const ItemIdentity& reviewed) const override;
    TrashMove putBack(const QString& trashedPath, const QString& destination) const override;
    QStringList folders() const override;

    /// $XDG_DATA_HOME/Trash (default ~/.local/share/Trash), whether it exists or not.
    static QString homeTrash();
    /// The same with its links resolved; as it stands while it does not exist yet.
    static QByteArray resolvedHomeTrash();
    /// Where a trashed item came from, read from its .trashinfo; absent when that is missing or broken.
    static std::optional<QString> originalPath(const QString& trashedPath);

protected:
    /// The mount table; tests hand in one with an extra volume.
    virtual QList<Mounts::Mount> mounts() const;
    /// Called when an item's record is written and the item is about to be renamed into the Trash;
    /// tests stop the process here.
    virtual void recordWritten() const {}

private:
    struct Place;
    /// The move itself: `name` in the folder open at `parentFd`, which is `parent` (links resolved).
    TrashMove moveFrom(int parentFd, const QByteArray& parent, const QByteArray& name, const struct stat& st) const;
    std::optional<Place> placeFor(const QList<Mounts::Mount>& table, const QByteArray& realParent,
                                  TrashMove::Kind& kind, int& error, QString& message) const;
};

} // namespace tidora
