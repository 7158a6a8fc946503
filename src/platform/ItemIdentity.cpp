// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ItemIdentity.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace tidora {

namespace {

QByteArray folderOfPath(const QByteArray& p)
{
    // "/a/b" gives "/a"; for "/a" the slash is at 0, and the root is returned instead of an empty
    // path.
    const qsizetype slash = p.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : p.left(slash);
}

// The folder last walked, kept for the next path in it.
struct Folder {
    QByteArray path;
    UniqueFd fd;
    LinkFree::Trail trail;
};

ItemIdentity identify(const QByteArray& p, Folder& folder)
{
    ItemIdentity id;
    const QByteArray name = p.mid(p.lastIndexOf('/') + 1);
    // A relative path, a trailing slash, "." and ".." name no entry that could be looked up in a
    // parent folder, so the identity stays empty.
    if (!p.startsWith('/') || name.isEmpty() || name == "." || name == "..")
        return id;
    const QByteArray parent = folderOfPath(p);
    // An open folder is reused for the next path in it; one that failed to open is tried again.
    // The trail is emptied first so that no step of the previous folder remains.
    if (parent != folder.path || folder.fd.get() < 0) {
        folder.path = parent;
        folder.trail = {};
        int error = 0;
        folder.fd = LinkFree::openFolder(parent, error, LinkFree::Links::ownFollowed, &folder.trail);
    }
    if (folder.fd.get() < 0)
        return id;
    // Set before the item is looked up, so a missing item still reports the way to its folder.
    id.way = folder.trail.steps;
    id.item = LinkFree::Step::at(folder.fd.get(), name.constData());
    if (!id.item)
        return id;
    id.where = QFile::decodeName(folder.trail.real == "/" ? QByteArray("/" + name)
                                                          : QByteArray(folder.trail.real + '/' + name));
    return id;
}

} // namespace

ItemIdentity ItemIdentity::of(const QString& path)
{
    Folder folder;
    return identify(QFile::encodeName(path), folder);
}

QList<ItemIdentity> ItemIdentity::of(const QStringList& paths)
{
    QList<ItemIdentity> out;
    out.reserve(paths.size());
    // Just the last folder is kept: /a/x, /a/y, /b/z takes two walks, /a/x, /b/z, /a/y three.
    Folder folder;
    for (const QString& p : paths)
        out << identify(QFile::encodeName(p), folder);
    return out;
}

} // namespace tidora
